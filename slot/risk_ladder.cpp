/*
 * Moves a pending win onto a ladder, shifts it one step up or down per gamble, and adds the value
 * of the final step back to the pending win. EnterRiskLadder starts this, and a gamble, a stop or
 * the clock in TickRiskLadder can end it, each through EndGamble. HeldStep decides the payout,
 * while LitStep serves the display and the tick sound and may blink one step lower. TakePendingWin
 * is the way out of the pending win, into the points of the current mode.
 */
#include "slot/risk_ladder.h"

#include "controls/controls.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "render/font.h"
#include "render/sprite.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"
#include "shell/base/main_controls.h"
#include "slot/effects.h"
#include "slot/motion.h"
#include "slot/paylines.h"
#include "slot/random_draw.h"
#include "slot/spin.h"
#include "slot/state.h"

namespace zv {

namespace {

// Indexed by step, in hundredths: entry 0 is a lost gamble and entry 15 is 200.00.
constexpr int32_t kStepValues[16] = {0,    15,   30,   60,   80,    120,   240,   400,
                                     800,  1200, 2000, 3200, 5200, 8400, 14000, 20000};
constexpr int32_t kLadderGraphic = 37;
// Step pictures are numbered on from here: steps 0 to 15 use 21 to 36, right below the ladder's
// own 37.
constexpr int32_t kFirstStepGraphic = 21;
constexpr int32_t kDrawMusic = 6;

// The gamble is over. Whatever lines were priced while it ran stay in the
// pending win: the ladder's result is added to them, never written over them
// (the entry moved the gambled win itself onto the ladder).
void EndGamble(int32_t result) {
  SlotLadder.RiskLadder.LadderActive = false;
  SlotLadder.RiskLadder.LadderEnded = true;
  Game.PendingWin += result;
  Game.ShownWin = Game.PendingWin;
  // Control 1 and Gamble follow what is left: a start with nothing left, a
  // take otherwise.
  if (Game.PendingWin > 0) {
    SetControlVariable(kSpinControl, "Text", "Take");
  } else {
    ShowSpinCaption();
  }
}

// A result of 0 still leaves in place whatever lines added to the pending win during the gamble.
void LoseGamble() {
  SlotLadder.RiskLadder.HeldStep = 0;
  SlotLadder.RiskLadder.LitStep = 0;
  EndGamble(0);
}

int32_t TickSound(int32_t litStep) {
  if (litStep >= 12) return 8;
  if (litStep >= 8) return 9;
  if (litStep >= 4) return 10;
  return 11;
}

// The scale is a percentage and the division is done in integers: 50 percent of 181 gives 90, not
// 90.5.
void LadderSize(float& w, float& h) {
  w = static_cast<float>(181 * LadderScaleBox.Width / 100);
  h = static_cast<float>(807 * LadderScaleBox.Height / 100);
}

void DrawLadderGraphic(int32_t graphic) {
  float w = 0, h = 0;
  LadderSize(w, h);
  SetSpriteSize(graphic, w, h);
  DrawSprite(graphic, static_cast<float>(SlotLadder.RiskLadder.LadderX - ReelWindowBox.OffsetX),
             static_cast<float>(SlotLadder.RiskLadder.LadderY - ReelWindowBox.OffsetY), 255);
}

}  // namespace

int32_t RiskLadderStepValue(int32_t step) {
  if (step < 1 || step > kLadderTopStep) return 0;
  return kStepValues[step];
}

int32_t RiskLadderStartStep(int32_t win) {
  if (win < 1 || win > kLadderMaxWin) return 0;
  // Up to 52.00 the first step worth at least the win; above that the
  // steps in between are skipped downward, as the table of the game has it.
  if (win > 14000) return 14;
  if (win > 8400) return 13;
  if (win > 3200) return 12;
  // Wins here are at most 3200, the value of step 11, so the loop finds a step. A win of 50 passes
  // 15 and 30 and starts on step 3, worth 60.
  for (int32_t step = 1; step <= 11; ++step)
    if (win <= kStepValues[step]) return step;
  return 12;
}

// The pending win alone isn't enough: entering the ladder sets it to 0 while the gambled amount
// lives on as a step.
bool WinOutstanding() {
  return Game.PendingWin > 0 || SlotLadder.RiskLadder.LadderActive || UnpaidLinesListed();
}

void EnterRiskLadder() {
  if (GameState != kStateIdle && GameState != kStateIdleAfterStartUp) return;
  if (!SlotLadder.RiskLadder.RiskAllowed || Game.CountUpRunning != 0 || Game.GameMode != kPaidSpinsMode ||
      Game.BigWinActive != 0 || SlotLadder.RiskLadder.LadderEnded)
    return;
  if (Game.PendingWin < 1 || Game.PendingWin > kLadderMaxWin) return;
  SlotEffects.FeatureAnimationShowing = false;
  SlotLadder.RiskLadder.LadderEnded = false;
  SlotLadder.RiskLadder.LadderActive = true;
  SlotLadder.RiskLadder.GambleTimeLeft = kGambleTimeMs;
  // The start step must be read before the pending win is cleared. From here the gambled amount
  // exists only as HeldStep, so adding the result in EndGamble doesn't count it twice.
  SlotLadder.RiskLadder.StartStep = RiskLadderStartStep(Game.PendingWin);
  Game.PendingWin = 0;
  Game.ShownWin = 0;
  SlotLadder.RiskLadder.LitStep = SlotLadder.RiskLadder.StartStep;
  SlotLadder.RiskLadder.HeldStep = SlotLadder.RiskLadder.StartStep;
}

// A draw up to 500 climbs and a higher one drops: from step 3 (60) the gamble goes to step 4 (80)
// or step 2 (30). Reaching step 15 ends it at once with 20000, and reaching 0 loses it, so neither
// end waits for a take.
void GambleRiskLadder() {
  if (!SlotLadder.RiskLadder.LadderActive) return;
  const int32_t r = SecureRandomUpTo(1000);
  if (r <= 500) {
    ++SlotLadder.RiskLadder.HeldStep;
    if (SlotLadder.RiskLadder.HeldStep >= kLadderTopStep) {
      SlotLadder.RiskLadder.HeldStep = kLadderTopStep;
      SlotLadder.RiskLadder.LitStep = kLadderTopStep;
      EndGamble(RiskLadderStepValue(kLadderTopStep));
      SlotSpin.PointsNoticeSuppressed = true;
      return;
    }
  } else {
    --SlotLadder.RiskLadder.HeldStep;
    if (SlotLadder.RiskLadder.HeldStep <= 0) {
      LoseGamble();
      return;
    }
  }
  SlotLadder.RiskLadder.LitStep = SlotLadder.RiskLadder.HeldStep;
}

void StopRiskOrCollect() {
  if (!SlotLadder.RiskLadder.LadderActive) return;
  // The light may be on the lower step of the blink, so it is put back on the step being paid.
  SlotLadder.RiskLadder.LitStep = SlotLadder.RiskLadder.HeldStep;
  EndGamble(RiskLadderStepValue(SlotLadder.RiskLadder.HeldStep));
}

void TakePendingWin() {
  if (Game.PendingWin <= 0 || Game.CountUpRunning != 0) return;
  // Lines not shown yet are paid now.
  for (auto& line : SlotLines.Paylines.Items()) PayUnpaidLine(line);
  ClearWinState();
  Game.BigWinActive = 0;
  Game.BigWinAmount = 0;  // only a figure on show: the pending win holds the amount
  // The total gets the whole win at once, while the account of the current mode receives it
  // through a 1000 ms counter. Both read the pending win, so it may only be cleared after them.
  AddToAmount(Game.TotalWon, Game.PendingWin);
  StartCounterAnimation(Game.FunMode == 1 ? Game.FunPoints : Game.Points, Game.PendingWin, 1000);
  Game.PendingWin = 0;
  Game.WinScore = 0;
}

void ShowSpinCaption() {
  SetControlState(kGambleControl, kControlHidden);
  SetControlVariable(kSpinControl, "Text", "Spin");
}

void CollectWin() {
  // Repeats the guard of TakePendingWin, which doesn't report a refusal; without it a refused take
  // would still stop the music and set the state to idle.
  if (Game.PendingWin <= 0 || Game.CountUpRunning != 0) return;
  TakePendingWin();
  if (GameState == kStatePrizeWon) plat::StopSoundChannel(kDrawMusic, SlotSpin.MusicChannel);
  GameState = kStateIdle;
}

void TickRiskLadder() {
  if (!SlotLadder.RiskLadder.LadderActive) return;
  if (!SlotLadder.LadderTickRunning) {
    SlotLadder.LadderTickRunning = true;
    SlotLadder.LadderTickStart = FrameTime;
  }
  // Unsigned difference: a wrap of the tick clock between the two readings
  // still gives the true elapsed time.
  const int32_t elapsed =
      static_cast<int32_t>(static_cast<uint32_t>(FrameTime) - static_cast<uint32_t>(SlotLadder.LadderTickStart));
  if (elapsed < 100) return;
  SlotLadder.LadderTickRunning = false;
  // Each tick takes off exactly 100, however late the frame came, so the 5000 ms run out after 50
  // ticks.
  SlotLadder.RiskLadder.GambleTimeLeft -= 100;
  if (SlotLadder.RiskLadder.GambleTimeLeft <= 0) LoseGamble();
  // Sound and blink come on every second tick, about 200 ms apart.
  if (++SlotLadder.LadderTickCount < 2) return;
  SlotLadder.LadderTickCount = 0;
  SlotEffects.EffectChannel = plat::PlaySoundChannel(TickSound(SlotLadder.RiskLadder.LitStep), plat::SoundNewChannel,
                                         Game.EffectsVolume);
  if (!SlotLadder.RiskLadder.BlinkPhase) {
    SlotLadder.RiskLadder.BlinkPhase = true;
    // HeldStep is 0 when the time ran out earlier in this same call, and the lit step must not
    // become -1.
    SlotLadder.RiskLadder.LitStep = SlotLadder.RiskLadder.HeldStep > 0 ? SlotLadder.RiskLadder.HeldStep - 1 : 0;
  } else {
    SlotLadder.RiskLadder.BlinkPhase = false;
    SlotLadder.RiskLadder.LitStep = SlotLadder.RiskLadder.HeldStep;
  }
}

void DrawRiskLadder() { DrawLadderGraphic(kLadderGraphic); }

void DrawRiskLadderStep(int32_t step) {
  if (step < 0 || step > kLadderTopStep) return;
  DrawLadderGraphic(kFirstStepGraphic + step);
}

void DrawRiskLadderTime(int32_t ms) {
  // Dividing by 1000.0 keeps the tenths: 3400 ms gives 3.4, not 3.
  const std::string text = "Zeit:" + plat::FormatFixed(ms / 1000.0, 1) + " Sek.";
  DrawText(7, static_cast<float>(SlotLadder.RiskLadder.LadderX + 4 - ReelWindowBox.OffsetX),
           static_cast<float>(SlotLadder.RiskLadder.LadderY + 5 - ReelWindowBox.OffsetY), text, 255,
           0xFFFFFF, 0.6f, kUnsetFloat);
}

}  // namespace zv
