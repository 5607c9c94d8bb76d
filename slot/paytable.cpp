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
#include "slot/paylines.h"
#include "slot/points_text.h"

namespace zv {

namespace {

constexpr int32_t kClockFont = 9;
constexpr int32_t kPayFont = 8;

struct PayCell {
  float X, Y;  // percent of the screen
  const char* Prefix;
  int32_t Symbol, Run;  // a run of Run equal symbols
};

// Symbols 0-3, symbols 4-5, symbols 6-9, then the scatter pays.
constexpr PayCell kPays[] = {
    {51, 43, "3 x ", 0, 3},  {51, 45, "4 x ", 0, 4},  {51, 47, "5 x ", 0, 5},
    {57, 67, "3 x ", 4, 3},  {57, 69, "4 x ", 4, 4},  {57, 71, "5 x ", 4, 5},
    {75, 54, "3 x ", 6, 3},  {75, 56, "4 x ", 6, 4},  {75, 58, "5 x ", 6, 5},
    {79, 31, "2 x ", kScatter, 2}, {79, 33, "3 x ", kScatter, 3}, {79, 35, "4 x ", kScatter, 4},
    {79, 37, "5 x ", kScatter, 5},
};

// By the pay rule: factor x weight half-bets; two scatters pay one bet.
int32_t HalfBets(const PayCell& p) { return p.Run == 2 ? 2 : SymbolPayFactor(p.Symbol) * RunWeight(p.Run); }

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
    DrawOwnStyle(kPayFont, PageX(p.X), PageY(p.Y), PayText(p.Prefix, Game.Bet, HalfBets(p)));
}

}  // namespace zv
