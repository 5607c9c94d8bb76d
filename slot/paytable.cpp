#include "slot/paytable.h"

#include "controls/controls.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "render/font.h"
#include "render/sprite.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"
#include "shell/base/main_controls.h"
#include "slot/hud.h"
#include "slot/points_text.h"

namespace zv {

namespace {

constexpr int32_t kClockFont = 9;
constexpr int32_t kPayFont = 8;

struct PayCell {
  float X, Y;  // percent of the screen
  const char* Prefix;
  int32_t HalfBets;  // the symbol's factor times the run's weight
};

// Symbols 0-3, symbols 4-5, symbols 6-9, then the scatter pays.
constexpr PayCell kPays[] = {
    {51, 43, "3 x ", 1},  {51, 45, "4 x ", 4},  {51, 47, "5 x ", 20},
    {57, 67, "3 x ", 3},  {57, 69, "4 x ", 12}, {57, 71, "5 x ", 60},
    {75, 54, "3 x ", 2},  {75, 56, "4 x ", 8},  {75, 58, "5 x ", 40},
    {79, 31, "2 x ", 2},  {79, 33, "3 x ", 20}, {79, 35, "4 x ", 80},
    {79, 37, "5 x ", 400},
};

float PageX(float percent) {
  return static_cast<float>(PercentOf(Game.ScreenWidth, percent) - ReelWindowBox.OffsetX);
}
float PageY(float percent) {
  return static_cast<float>(PercentOf(Game.ScreenHeight, percent) - ReelWindowBox.OffsetY);
}

void DrawOwnStyle(int32_t font, float x, float y, const std::string& text) {
  DrawText(font, x, y, text, kUnsetInt, kUnsetInt, kUnsetFloat, kUnsetFloat);
}

}  // namespace

std::string PayText(const char* prefix, int32_t bet, int32_t halfBets) {
  const float pay = static_cast<float>(bet) / 2.0f * static_cast<float>(halfBets) / 100.0f;
  return prefix + MakePointsText(plat::FormatFixed(pay, 2));
}

void ShowPaytable() {
  if (GameState != kStateIdle && GameState != kStateIdleAfterStartUp) return;
  if (Game.BigWinActive != 0 || Game.PendingWin != 0) return;
  for (int32_t c : kPaytableHiddenControls) SetControlState(c, kControlHidden);
  // Minigame goes too, also once the day's draw is spent: pressed on this
  // page it would disable Back along with every other control.
  SetControlState(kMinigameControl, kControlHidden);
  SetControlState(kBackControl, kControlShown);
  GameState = kStatePaytable;
}

void DrawPaytableTexts() {
  DrawOwnStyle(kClockFont, PageX(3), PageY(82), plat::DateText());
  DrawOwnStyle(kClockFont, PageX(3), PageY(84), plat::TimeText());
  for (const PayCell& p : kPays)
    DrawOwnStyle(kPayFont, PageX(p.X), PageY(p.Y), PayText(p.Prefix, Game.Bet, p.HalfBets));
}

}  // namespace zv
