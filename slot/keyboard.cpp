#include "slot/keyboard.h"

#include "controls/controls.h"
#include "highscore/highscore.h"
#include "platform/input.h"
#include "shell/base/game_record.h"
#include "shell/base/main_controls.h"
#include "slot/bet_level.h"
#include "slot/effects.h"
#include "slot/motion.h"
#include "slot/prize_draw.h"
#include "slot/risk_ladder.h"
#include "slot/spin.h"
#include "slot/state.h"

namespace zv {

namespace {

bool Released(int scanCode) { return plat::IsKeyReleased(scanCode); }

void DisableAllControls() { SetControlDisabled(kEveryRootControl, 1, 1); }

// Space with nothing pending: the prize draw, a spin or the wild picking,
// as a press of the Spin control (which also leaves a prize taken by Space).
void StartPress() {
  SlotSpin.PointsNoticeSuppressed = false;
  const int32_t before = GameState;
  PressStartButton();
  const bool started = GameState != before &&
                       (GameState == kStateSpinning || GameState == kStatePlacingWilds ||
                        GameState == kStateDrawRunning);
  if (started) DisableAllControls();
}

}  // namespace

void HandleKeyboard() {
  plat::ReadKeyboardState();
  // One press, one action: a Return that confirms the name does nothing else.
  const bool returnForGame = Game.HighscoreNameEntry == 0 && Released(plat::KeyReturn);
  if (Game.HighscoreNameEntry == 1) HighscoreNameEntryKeys();
  if (Game.HighscoreListShown == 0 && Game.HighscoreNameEntry == 0) HighscoreListKey();

  if (Released(plat::KeyEscape)) {
    GameState = kStateQuit;
    return;
  }
  if (Released(plat::KeyUp)) {
    CycleBetLevel();
    return;
  }
  if (Released(plat::KeyDown)) {
    LowerBetLevel();
    return;
  }
  if (SlotLadder.RiskLadder.LadderActive) {
    if (Released(plat::KeySpace)) StopRiskOrCollect();
    if (returnForGame) GambleRiskLadder();
    return;
  }
  if (Game.PendingWin == 0) {
    if (Released(plat::KeySpace) && Game.HighscoreNameEntry == 0) StartPress();
    return;
  }
  if (Released(plat::KeySpace) && Game.CountUpRunning == 0) {
    ShowSpinCaption();
    TakePendingWin();
  }
  if (returnForGame) EnterRiskLadder();
}

}  // namespace zv
