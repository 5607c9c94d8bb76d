/*
 * Runs the prize draw as steps of GameState. StartPrizeDraw leaves the idle states and uses up the
 * day's draw, BeginPrizeDrawRun fixes the prize before the pictures speed up, and StepPrizeDraw,
 * called per frame, moves them until the current picture is that prize and its value becomes
 * Game.PendingWin. The time of a step is kept in SlotTimers.LineStepStart, with
 * SlotEffects.FeatureAnimationShowing telling whether it has been stamped.
 */
#include "slot/prize_draw.h"

#include "controls/controls.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "render/sprite.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"
#include "shell/base/main_controls.h"
#include "slot/motion.h"
#include "slot/random_draw.h"
#include "slot/risk_ladder.h"
#include "slot/spin.h"
#include "slot/win_lines.h"
#include "slot/state.h"

namespace zv {

namespace {

constexpr int32_t kWaitingPace = 600;
constexpr int32_t kRunStartDelay = 200;
constexpr int32_t kFastestDelay = 40;
constexpr int32_t kSpeedUp = 5;
constexpr int32_t kSlowDown = 20;
constexpr int32_t kFullSpeedLaps = 4;

void NextPicture() {
  // Makes StepDraw stamp a new start time on its next call, so the next delay counts from there.
  SlotEffects.FeatureAnimationShowing = false;
  ++SlotPrizeDraw.DrawPicture;
  SlotEffects.EffectChannel = plat::PlaySoundChannel(kDrawClick, plat::SoundNewChannel, Game.EffectsVolume);
  if (SlotPrizeDraw.DrawPicture >= kPrizePictureCount) {
    SlotPrizeDraw.DrawPicture = 0;
    ++SlotPrizeDraw.DrawLaps;
  }
}

// Unsigned difference: a wrap of the tick clock keeps the pictures moving.
int32_t SinceStepStart() {
  return static_cast<int32_t>(static_cast<uint32_t>(FrameTime) -
                              static_cast<uint32_t>(SlotTimers.LineStepStart));
}

void StepDraw() {
  if (GameState != kStateDrawReady && GameState != kStateDrawRunning) return;
  if (!SlotEffects.FeatureAnimationShowing) {
    SlotEffects.FeatureAnimationShowing = true;
    SlotTimers.LineStepStart = FrameTime;
  }
  if (GameState == kStateDrawReady) {
    if (SinceStepStart() > SlotPrizeDraw.DrawStepDelay + kWaitingPace) NextPicture();
    return;
  }
  if (SinceStepStart() <= SlotPrizeDraw.DrawStepDelay) return;
  NextPicture();
  // Laps 0 to 4 run fast, the delay falling from 200 by 5 a picture to 40. The wrap that makes the
  // count 5 starts the slowdown: 60 at picture 0, 80 at picture 1, and so on.
  if (SlotPrizeDraw.DrawLaps <= kFullSpeedLaps) {
    if (SlotPrizeDraw.DrawStepDelay > kFastestDelay) SlotPrizeDraw.DrawStepDelay -= kSpeedUp;
    return;
  }
  SlotPrizeDraw.DrawStepDelay += kSlowDown;
  // The prize is 1 to 11, so picture 0 never ends the run and the stop comes within the slow lap.
  if (SlotPrizeDraw.DrawPicture == SlotPrizeDraw.DrawPrize) {
    // Restores the delay for the next draw, whose waiting pictures then change after 800 (200 +
    // 600).
    SlotPrizeDraw.DrawStepDelay = kRunStartDelay;
    // Picture 3 pays 300.
    Game.PendingWin = SlotPrizeDraw.DrawPicture * 100;
    GameState = kStatePrizeWon;
    SetControlDisabled(kEveryRootControl, 0, 1);
  }
}

}  // namespace

void StartPrizeDraw() {
  if (Game.DrawAvailable != 1 ||
      (GameState != kStateIdle && GameState != kStateIdleAfterStartUp) || WinOutstanding())
    return;
  GameState = kStateDrawReady;
  SlotPrizeDraw.DrawPicture = 0;
  Game.DrawAvailable = 0;
  // Written at the start, so a draw given up or cut short by closing the
  // program still counts as today's.
  Game.LastDrawDate = plat::DateText();
  SlotSpin.MusicChannel = plat::PlaySoundChannel(kDrawMusic, plat::SoundLoop | plat::SoundNewChannel,
                                        Game.MusicVolume);
}

void HoldMinigameOverWin() {
  if (WinOutstanding()) {
    // Checked every frame: the spin end enables every control again.
    if (GetControlDisabled(kMinigameControl) == 0) SetControlDisabled(kMinigameControl, 1, 1);
    // Remembers that the control was disabled here, so it is enabled once after the win and not on
    // every frame.
    SlotPrizeDraw.MinigameHeld = true;
  } else if (SlotPrizeDraw.MinigameHeld) {
    SlotPrizeDraw.MinigameHeld = false;
    if (Game.DrawAvailable == 1) SetControlDisabled(kMinigameControl, 0, 1);
  }
}

void BeginPrizeDrawRun() {
  if (GameState != kStateDrawReady) return;
  SlotPrizeDraw.DrawPrize = 0;
  // Without a secure generator every draw is 0: give up after a while and
  // take the smallest prize rather than freeze the game.
  for (int tries = 0; SlotPrizeDraw.DrawPrize == 0 && tries < 1000; ++tries)
    SlotPrizeDraw.DrawPrize = SecureRandomUpTo(kPrizePictureCount - 1);
  if (SlotPrizeDraw.DrawPrize == 0) SlotPrizeDraw.DrawPrize = 1;
  GameState = kStateDrawRunning;
  SlotPrizeDraw.DrawStepDelay = kRunStartDelay;
  // DrawPicture is not reset: the run goes on from the picture shown while waiting, so the first
  // lap may be short.
  SlotPrizeDraw.DrawLaps = 0;
}

void StepPrizeDraw() {
  if (GameState < kStateDrawReady || GameState > kStatePrizeWon) return;
  StepDraw();
}

void DrawPrizeDrawPicture() {
  if (GameState < kStateDrawReady || GameState > kStatePrizeWon) return;
  const int32_t picture = kFirstPrizePicture + SlotPrizeDraw.DrawPicture;
  SetSpriteSize(picture, 1013.0f, 500.0f);
  DrawSprite(picture, static_cast<float>(114 - ReelWindowBox.OffsetX),
             static_cast<float>(135 - ReelWindowBox.OffsetY), 255);
}

}  // namespace zv
