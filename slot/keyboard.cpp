#include "slot/keyboard.h"

#include "controls/controls.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "shell/game_record.h"
#include "slot/bet_level.h"
#include "slot/effects.h"
#include "slot/motion.h"
#include "slot/prize_draw.h"
#include "slot/risk_ladder.h"
#include "slot/spin.h"

namespace zv {

namespace {

constexpr int32_t kDrawMusic = 6;

bool Released(int scanCode) { return plat::IsKeyReleased(scanCode); }

void DisableAllControls() { SetControlDisabled(-1, 1, 1); }

void StopDrawMusic() { plat::StopSoundChannel(kDrawMusic, MusicChannel); }

// Space with nothing pending: the prize draw, a spin or the wild picking.
void StartPress() {
  PointsNoticeSuppressed = 0;
  ShowcaseActive = 0;
  if (GameState == 12) {
    GameState = 1;
    StopDrawMusic();
  }
  if (GameState == 10) {
    DisableAllControls();
    BeginPrizeDrawRun();
    return;
  }
  if (GameState == 11) {
    GameState = 1;
    StopDrawMusic();
  }
  RiskLadder.LadderEnded = 0;
  FeatureAnimationShowing = 0;
  if (Game.Points < Game.Bet) return;
  Game.NoPointsNoticeArmed = 0;
  const bool idle = GameState == 1 || GameState == 2;
  if (Game.FunMode == 0 && idle) {
    DisableAllControls();
    ChargeSpin();
    ClearWinState();
    StartReelSpin();
    GameState = 0;
    Game.WinScore = 0;
    WinSoundCounter = 0;
  } else if (Game.FunMode == 1 && WildPicks == 0 && idle) {
    DisableAllControls();
    ClearWinState();
    PointsNoticeSuppressed = 1;
    SymbolAnimations.clear();
    FeatureAnimations.clear();
    WildPicks = 0;
    WinSoundCounter = 0;
    GameState = 4;
  } else if (Game.FunMode == 1 && WildPicks == 3) {
    DisableAllControls();
    SymbolAnimations.clear();
    WildPicks = 0;
    ChargeSpin();
    StartReelSpin();
    GameState = 0;
  }
}

}  // namespace

void HandleKeyboard() {
  plat::ReadKeyboardState();
  if (Game.HighscoreNameEntry == 1) HighscoreNameEntryKeys();
  if (Game.HighscoreListShown == 0 && Game.HighscoreNameEntry == 0) HighscoreListKey();

  if (Released(plat::KeyEscape)) {
    GameState = 9;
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
  if (RiskLadder.LadderActive == 1) {
    if (Released(plat::KeySpace)) StopRiskOrCollect();
    if (Released(plat::KeyReturn)) GambleRiskLadder();
    return;
  }
  if (Game.PendingWin == 0) {
    if (Released(plat::KeySpace) && Game.HighscoreNameEntry == 0) StartPress();
    return;
  }
  if (Released(plat::KeySpace) && Game.CountUpRunning == 0) {
    SetControlState(4, 1);
    SetControlVariable(1, "Text", "Spin");
    TakePendingWin();
  }
  if (Released(plat::KeyReturn)) EnterRiskLadder();
}

}  // namespace zv
