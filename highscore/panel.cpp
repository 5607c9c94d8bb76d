// The high-score panel: its keys and its drawing.
#include "highscore/highscore.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "render/font.h"
#include "render/sprite.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"

namespace zv {

namespace {

constexpr int32_t kPanelGraphic = 63;
constexpr int32_t kTitleFont = 11;
constexpr int32_t kRowFont = 8;
// The longest name the game itself submits.
constexpr size_t kShownNameLength = 20;
// Rows start 80 pixels into the panel and keep this far off its right edge.
constexpr float kRowLeft = 80;
constexpr float kRowRightMargin = 10;

// A name as it can be drawn on one line inside the panel, between `before`
// and `after`: control bytes (a line end would split the line) dropped, at
// most 20 characters, and cut further while the line would run past the
// panel's edge. Only the screen sees this; the name itself keeps its bytes.
std::string PanelLine(const std::string& before, const std::string& name,
                      const std::string& after) {
  std::string shown;
  for (char ch : name) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127) continue;
    if (shown.size() == kShownNameLength) break;
    shown += ch;
  }
  const FontObject* font = GetTextObject(kRowFont);
  const float room = static_cast<float>(HighscorePanelBox.PanelWidth) - kRowLeft - kRowRightMargin;
  while (font && !shown.empty() && GetTextWidth(kRowFont, before + shown + after, font->size) > room)
    shown.pop_back();
  return before + shown + after;
}

// Rank, name and points, e.g. "3 - Lucky Star - 1234.56".
std::string RowText(size_t index) {
  const HighscoreRow& row = Highscore.HighscoreRows[index];
  return PanelLine(plat::FormatInt(static_cast<int64_t>(index) + 1) + " - ", row.PlayerName,
                   " - " + plat::FormatAmount(row.PlayerPoints));
}

}  // namespace

void HighscoreNameEntryKeys() {
  // The keyboard keeps the last character typed until it is collected, so a
  // letter typed before the entry opened (the H that opened the list) would
  // land in the name: drop it on the entry's first reading.
  if (Highscore.NameEntryStarting) {
    plat::KeyboardCharacter();
    Highscore.NameEntryStarting = false;
  }
  const int typed = plat::KeyboardCharacter();
  if (plat::IsKeyReleased(plat::KeyBackspace)) {
    if (!Game.NickName.empty()) Game.NickName.pop_back();
  } else if ((typed & 0xFF) > 32) {
    // Blanks and control characters are dropped.
    Game.NickName += static_cast<char>(typed & 0xFF);
  }
  if (plat::IsKeyReleased(plat::KeyReturn)) ConfirmHighscoreName();
}

void HighscoreListKey() {
  if (Game.HighscoreListShown != 0 || Game.HighscoreNameEntry != 0) return;
  if (plat::IsKeyReleased(plat::KeyH)) OpenHighscoreList("INFO", "No Network Connection.");
}

std::vector<HighscorePanelLine> HighscorePanelLines() {
  std::vector<HighscorePanelLine> lines;
  const float x = static_cast<float>(HighscorePanelBox.X) + kRowLeft;
  const float y = static_cast<float>(HighscorePanelBox.Y);
  if (Game.HighscoreNameEntry != 0) {
    lines.push_back({"Enter Your Name:", x, y + 150});
    // The name is typed without a limit and judged only on confirmation.
    lines.push_back({PanelLine("", Game.NickName, ""), x, y + 170});
    return lines;
  }
  const int64_t count = static_cast<int64_t>(Highscore.HighscoreRows.size());
  const int64_t own = Game.HighscoreOwnRow;
  if (own != 0) {
    // Four rows above the player's, the player's and the one below; places
    // outside the list stay empty.
    for (int64_t i = own - 4; i <= own + 1; ++i)
      if (i >= 0 && i < count)
        lines.push_back({RowText(static_cast<size_t>(i)), x,
                         y + 170 + 20 * static_cast<float>(i - own)});
    return lines;
  }
  for (int64_t i = 0; i < 10 && i < count; ++i)
    lines.push_back({RowText(static_cast<size_t>(i)), x, y + 60 + 20 * static_cast<float>(i + 1)});
  return lines;
}

void DrawHighscorePanel() {
  if (Game.HighscoreListShown == 0 || ShowcaseActive != 0) return;
  const LayoutBox& box = HighscorePanelBox;
  const float x = static_cast<float>(box.X);
  const float y = static_cast<float>(box.Y);
  SetSpriteSize(kPanelGraphic, static_cast<float>(box.PanelWidth),
                static_cast<float>(box.PanelHeight));
  DrawSprite(kPanelGraphic, x, y, 255);
  DrawText(kTitleFont, x + 50, y + 40, "Highscore", kUnsetInt, kUnsetInt, 0.7f, kUnsetFloat);
  for (const HighscorePanelLine& line : HighscorePanelLines())
    DrawText(kRowFont, line.x, line.y, line.text, kUnsetInt, kUnsetInt, kUnsetFloat, kUnsetFloat);
}

}  // namespace zv
