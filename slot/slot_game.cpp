/*
 * Ties the slot game's parts together: set-up, the steps of each frame, the actions behind its
 * controls and the settling at shutdown. They share global records, with Game.PendingWin as the
 * amount in transit: a take counts it into the points, the ladder holds it for a while, the big
 * win only shows it, and the shutdown banks it directly. Several entries merely forward; in the
 * others the order of the calls matters, because a step reads what an earlier one left.
 */
#include "slot/slot_game.h"

#include "controls/controls.h"
#include "platform/clock.h"
#include "shell/base/game_record.h"
#include "shell/base/main_controls.h"
#include "slot/bet_level.h"
#include "slot/effects.h"
#include "slot/fun_mode.h"
#include "slot/hud.h"
#include "slot/keyboard.h"
#include "slot/motion.h"
#include "slot/paylines.h"
#include "slot/paytable.h"
#include "slot/prize_draw.h"
#include "slot/reel_draw.h"
#include "slot/reels.h"
#include "slot/risk_ladder.h"
#include "slot/showcase.h"
#include "slot/spin.h"
#include "slot/spin_end.h"
#include "slot/state.h"
#include "slot/win_effects.h"
#include "slot/win_lines.h"

namespace zv {

namespace {

constexpr int32_t kLadderStartX = 1000;
constexpr int32_t kLadderStartY = 140;
constexpr int32_t kBigWinScore = 10;  // a win score above it starts the big win
constexpr int32_t kBigWinCountMs = 10000;

}  // namespace

void StartSlotGame(int32_t screenWidth, int32_t screenHeight) {
  SlotLadder.RiskLadder.RiskAllowed = true;
  SlotLadder.RiskLadder.GambleTimeLeft = kGambleTimeMs;
  SlotLadder.RiskLadder.LadderX = kLadderStartX;
  SlotLadder.RiskLadder.LadderY = kLadderStartY;
  InitInfoTicker(screenWidth, screenHeight);
}

void SetSlotMusicChannel(int32_t channel) { SlotSpin.MusicChannel = channel; }

void SetUpSlotReels() { InitReels(); }

void BeginSlotShowcase() {
  InitPaylines();
  // The showcase uses Game.Lines as its index into the payline list, so it has to start from 0
  // with the list already set up.
  Game.Lines = 0;
  ShowcaseActive = 1;
}

void UpdateSlotBet() { UpdateBet(); }

void HandleSlotKeys() { HandleKeyboard(); }

void StepSlotGame() {
  TickRiskLadder();
  PickFunModeWilds();

  DrawReels();
  SparkleLandedScatters();
  // Moving comes after drawing, so the frame shows the reels where the previous step left them.
  if (GameState == kStateSpinning) MoveReels();
  // The state is read again after MoveReels, so a change made there counts in this same frame. The
  // range test relies on the numeric order of the states.
  if (GameState >= kStateSpinning && GameState <= kStatePlacingWilds) {
    DrawWildOverlay();
    StepWildOverlay();
    DrawReelOverlays();
    StepReelOverlays();
  }
  // Win lines wait while the showcase walks the payline list, which it clears at its end.
  if (!SlotEffects.FeatureAnimationShowing && ShowcaseActive == 0) {
    const WinLinesPicture lines = StepWinLines();
    DrawWinLines(lines);
  }
  if (SpinFinished == 1) HandleSpinEnd();
  CheckFreeGamesEnd();
}

void DrawSlotHud() {
  StepInfoTicker();
  DrawHudTexts();
  StepPrizeDraw();
  DrawHudPanels();
}

void DrawSlotEffects(float frameStep) {
  // Particles move before the presentation adds new ones, so a new spark first appears where it
  // was placed. Drawing them after the presentation puts them on top of its pictures.
  UpdateParticles(frameStep);
  const WinPresentationPicture winPicture = StepWinPresentation();
  DrawWinPresentation(winPicture);
  DrawParticles();
  AdvanceFloatingTexts(SlotEffects.FloatingTexts, frameStep);
  DrawFloatingTexts(SlotEffects.FloatingTexts);
  // Texts are retired after drawing, so one that ends in this frame is still drawn once more.
  RetireFloatingTexts(SlotEffects.FloatingTexts);
}

// The rest of a count never goes over the pending win (see AdvanceWinCountUps).
void CountSlotWins() { Game.CountUpRunning = AdvanceWinCountUps(); }

void EndSlotFrame() {
  HoldMinigameOverWin();

  // The score must exceed 10: 10 itself starts nothing, 11 does. Clearing it here keeps the same
  // win from starting the big win again once BigWinActive returns to 0.
  if (Game.BigWinActive == 0 && PaylinePresentationAtLast() && Game.WinScore > kBigWinScore) {
    Game.WinScore = 0;
    Game.BigWinActive = 1;
    Game.ShownWin = Game.PendingWin;
    StartCounterAnimation(Game.BigWinAmount, Game.PendingWin, kBigWinCountMs);
  }
}

namespace {

// A toggle's lamp flips when clicked; the game may refuse the change, so the
// lamp is set to what the option really is afterwards.
void ShowToggle(int32_t control, int32_t on) {
  SetControlVariable(control, "State", on ? "1" : "0");
}

void SpinOrTake() {
  // The ladder is tested first because the pending win is usually 0 during a gamble, and the press
  // would otherwise go on to start a spin.
  if (SlotLadder.RiskLadder.LadderActive) {
    StopRiskOrCollect();
  } else if (Game.PendingWin > 0) {
    CollectWin();
    ShowSpinCaption();
  } else {
    PressStartButton();
    // Only a press that started something takes the controls away.
    if (GameState == kStateDrawRunning || GameState == kStateSpinning ||
        GameState == kStatePlacingWilds)
      SetControlDisabled(kEveryRootControl, 1, 1);
  }
}

void EnterOrGambleRiskLadder() {
  if (!SlotLadder.RiskLadder.LadderActive) {
    EnterRiskLadder();
  } else {
    GambleRiskLadder();
  }
}

void OpenPrizeDraw() {
  SetControlDisabled(kEveryRootControl, 1, 1);
  // Must follow the call for all root controls, which would otherwise disable Spin as well.
  SetControlDisabled(kSpinControl, 0, 1);
  StartPrizeDraw();
}

void SwitchExtraWild() {
  ToggleExtraWild();
  ShowToggle(kExtraWildControl, Game.ExtraWild);
}

void SwitchFunMode() {
  ToggleFunMode();
  ShowToggle(kFunModeControl, Game.FunMode);
}

struct ControlAction {
  MainControl control;
  void (*action)();
};

constexpr ControlAction kSlotControlActions[] = {
    {kSpinControl, SpinOrTake},
    {kGambleControl, EnterOrGambleRiskLadder},
    {kMinigameControl, OpenPrizeDraw},
    {kExtraWildControl, SwitchExtraWild},
    {kPaytableControl, ShowPaytable},
    {kFunModeControl, SwitchFunMode},
    {kBetFieldControl, CycleBetLevel},
};

}  // namespace

// True means the control has a row in the table, not that its action had an effect: a gamble that
// was turned down also returns true.
bool HandleSlotControl(int32_t control) {
  for (const ControlAction& row : kSlotControlActions) {
    if (row.control == control) {
      row.action();
      return true;
    }
  }
  return false;
}

void ShowSlotNotice(const std::string& text) {
  AddFloatingText(SlotEffects.FloatingTexts, 8, Game.ScreenWidth / 2, Game.ScreenHeight / 2, text,
                  0xFFFFFF, 1, 0.0f, 0, 1.5f, static_cast<int32_t>(plat::Ticks()), 1.0f, 60, 1);
}

void SettleSlotForShutdown() {
  // Pays out what each counter still owes in one go: one with 300 left adds 300 to its target.
  // Clearing the list afterwards keeps the second call from adding it again.
  auto finishCountUps = [] {
    for (CounterAnimation& c : SlotEffects.CounterAnimations)
      if (c.Target) AddToAmount(*c.Target, c.Rest);
    SlotEffects.CounterAnimations.clear();
    Game.CountUpRunning = 0;
  };
  // The spin is settled first so that its wins are there for the later steps; the gamble's result
  // and the unpaid lines must both be in before the pending win is banked.
  SettleSpinAtOnce();
  // A running gamble ends on the step it holds.
  if (SlotLadder.RiskLadder.LadderActive) StopRiskOrCollect();
  finishCountUps();
  // Lines not shown yet are paid as a take pays them, also while the paytable
  // page or the free games' award holds them back.
  for (auto& line : SlotLines.Paylines.Items()) PayUnpaidLine(line);
  finishCountUps();
  if (Game.PendingWin > 0) {
    // Added directly, not through a counter as in TakePendingWin, because a counter needs further
    // frames to finish.
    AddToAmount(Game.FunMode == 1 ? Game.FunPoints : Game.Points, Game.PendingWin);
    AddToAmount(Game.TotalWon, Game.PendingWin);
    Game.PendingWin = 0;
  }
  ClearWinState();
  Game.BigWinActive = 0;
}

}  // namespace zv
