#include "slot/fun_mode.h"

#include "controls/controls.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"
#include "shell/base/main_controls.h"
#include "slot/bet_level.h"
#include "slot/effects.h"
#include "slot/paylines.h"
#include "slot/reels.h"
#include "slot/risk_ladder.h"
#include "slot/spin.h"
#include "slot/state.h"

namespace zv {

namespace {

constexpr int32_t kPressedThisFrame = 8;

void ShowBetField() { SetControlVariable(kBetFieldControl, "Text", BetFieldText()); }

bool FunModeLocked() {
  return WinOutstanding() || Game.CountUpRunning != 0 ||
         (GameState >= kStateDrawReady && GameState <= kStatePrizeWon) ||
         GameState == kStateSpinning || Game.GameMode == kFreeGamesMode;
}

}  // namespace

void ToggleFunMode() {
  if (FunModeLocked()) return;
  if (Game.FunMode == 1) {
    // Leaving the placing ends it without a spin; nothing was charged yet.
    if (GameState == kStatePlacingWilds) {
      SlotSpin.WildPicks = 0;
      for (bool& flag : SlotLines.WildCellFlags) flag = false;
      SlotEffects.SymbolAnimations.clear();
    }
    Game.FunMode = 0;
    GameState = kStateIdle;
    AddResultText("No Fun Mode", 0);
  } else {
    Game.FunMode = 1;
    GameState = kStatePlacingWilds;
    AddResultText("Fun Mode", 0);
  }
}

void ToggleExtraWild() {
  if (Game.GameMode != kPaidSpinsMode) return;
  if (Game.ExtraWild == 1) {
    Game.ExtraWild = 0;
    UpdateBet();
    ShowBetField();
    AddResultText("No Extra Wild", 0);
  } else if (Game.Points > BetAt(Game.BetLevel, Game.Lines)) {
    Game.ExtraWild = 1;
    UpdateBet();
    ShowBetField();
    AddResultText("Extra Wild", 0);
  } else {
    // Refused: the level drops so the bet alone stays affordable, unless a
    // win still to be taken is priced at it.
    if (!WinOutstanding()) Game.BetLevel = 1;
    UpdateBet();
    ShowBetField();
    AddResultText("Not enough Points", 0);
  }
  SlotSpin.PointsNoticeSuppressed = true;
}

int32_t UpdateCellHover() {
  const float mx = plat::ScreenMouseX();
  const float my = plat::ScreenMouseY();
  for (int32_t cell = 0; cell < kCellCount; ++cell) {
    const float x =
        static_cast<float>(ReelCellX(cell) - ReelWindowBox.OffsetX);
    const float y =
        static_cast<float>(ReelCellY(cell) - ReelWindowBox.OffsetY);
    if (!(x < mx && mx < x + kPickBoxWidth && y < my && my < y + kPickBoxHeight)) continue;
    if (SlotLines.WildCellFlags[cell]) continue;
    SlotLines.WildCellFlags[cell] = true;
    ++SlotSpin.WildPicks;
    break;
  }
  // One shared start keeps the picked wilds animating in step; it is the
  // last stored highlight start, so a new pick does not restart the others.
  SlotEffects.SymbolAnimations.clear();
  const int32_t now = HighlightStartTime;
  for (int32_t cell = 0; cell < kCellCount; ++cell) {
    if (!SlotLines.WildCellFlags[cell]) continue;
    AddSymbolAnimation(now, 25, 5, 40, kWildGraphic, ReelCellX(cell),
                       ReelCellY(cell));
  }
  return WildPicksComplete() ? 1 : 0;
}

bool WildPicksComplete() {
  if (SlotSpin.WildPicks >= 3) return true;
  if (GameState != kStatePlacingWilds) return false;
  for (bool flag : SlotLines.WildCellFlags)
    if (!flag) return false;
  return true;
}

void PickFunModeWilds() {
  if (Game.FunMode != 1 || GameState != kStatePlacingWilds) return;
  if ((GetMouseButtonFlags(1) & kPressedThisFrame) != 0 && !WildPicksComplete())
    UpdateCellHover();
  if (!WildPicksComplete()) return;
  PressStartButton();
  // The spin the last pick starts takes the controls away as a Spin press
  // does: an option switched while the reels turn would change the spin
  // after its charge.
  if (GameState == kStateSpinning) SetControlDisabled(kEveryRootControl, 1, 1);
}

}  // namespace zv
