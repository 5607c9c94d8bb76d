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

namespace zv {

int32_t DrawPicture = 0;
int32_t DrawLaps = 0;
int32_t DrawPrize = 0;
int32_t DrawStepDelay = 0;

namespace {

// 1 while this step holds the Minigame control disabled over a win.
bool MinigameHeld = false;

constexpr int32_t kWaitingPace = 600;
constexpr int32_t kRunStartDelay = 200;
constexpr int32_t kFastestDelay = 40;
constexpr int32_t kSpeedUp = 5;
constexpr int32_t kSlowDown = 20;
constexpr int32_t kFullSpeedLaps = 4;

void NextPicture() {
  FeatureAnimationShowing = false;
  ++DrawPicture;
  EffectChannel = plat::PlaySoundChannel(kDrawClick, plat::SoundNewChannel, Game.EffectsVolume);
  if (DrawPicture >= kPrizePictureCount) {
    DrawPicture = 0;
    ++DrawLaps;
  }
}

// Unsigned difference: a wrap of the tick clock keeps the pictures moving.
int32_t SinceStepStart() {
  return static_cast<int32_t>(static_cast<uint32_t>(FrameTime) -
                              static_cast<uint32_t>(LineStepStart));
}

void StepDraw() {
  if (GameState != kStateDrawReady && GameState != kStateDrawRunning) return;
  if (!FeatureAnimationShowing) {
    FeatureAnimationShowing = true;
    LineStepStart = FrameTime;
  }
  if (GameState == kStateDrawReady) {
    if (SinceStepStart() > DrawStepDelay + kWaitingPace) NextPicture();
    return;
  }
  if (SinceStepStart() <= DrawStepDelay) return;
  NextPicture();
  if (DrawLaps <= kFullSpeedLaps) {
    if (DrawStepDelay > kFastestDelay) DrawStepDelay -= kSpeedUp;
    return;
  }
  DrawStepDelay += kSlowDown;
  if (DrawPicture == DrawPrize) {
    DrawStepDelay = kRunStartDelay;
    Game.PendingWin = DrawPicture * 100;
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
  DrawPicture = 0;
  Game.DrawAvailable = 0;
  // Written at the start, so a draw given up or cut short by closing the
  // program still counts as today's.
  Game.LastDrawDate = plat::DateText();
  MusicChannel = plat::PlaySoundChannel(kDrawMusic, plat::SoundLoop | plat::SoundNewChannel,
                                        Game.MusicVolume);
}

void HoldMinigameOverWin() {
  if (WinOutstanding()) {
    // Checked every frame: the spin end enables every control again.
    if (GetControlDisabled(kMinigameControl) == 0) SetControlDisabled(kMinigameControl, 1, 1);
    MinigameHeld = true;
  } else if (MinigameHeld) {
    MinigameHeld = false;
    if (Game.DrawAvailable == 1) SetControlDisabled(kMinigameControl, 0, 1);
  }
}

void BeginPrizeDrawRun() {
  if (GameState != kStateDrawReady) return;
  DrawPrize = 0;
  // Without a secure generator every draw is 0: give up after a while and
  // take the smallest prize rather than freeze the game.
  for (int tries = 0; DrawPrize == 0 && tries < 1000; ++tries)
    DrawPrize = SecureRandomUpTo(kPrizePictureCount - 1);
  if (DrawPrize == 0) DrawPrize = 1;
  GameState = kStateDrawRunning;
  DrawStepDelay = kRunStartDelay;
  DrawLaps = 0;
}

void StepPrizeDraw() {
  if (GameState < kStateDrawReady || GameState > kStatePrizeWon) return;
  StepDraw();
}

void DrawPrizeDrawPicture() {
  if (GameState < kStateDrawReady || GameState > kStatePrizeWon) return;
  const int32_t picture = kFirstPrizePicture + DrawPicture;
  SetSpriteSize(picture, 1013.0f, 500.0f);
  DrawSprite(picture, static_cast<float>(114 - ReelWindowBox.OffsetX),
             static_cast<float>(135 - ReelWindowBox.OffsetY), 255);
}

void ResetPrizeDraw() {
  MinigameHeld = false;
  DrawPicture = 0;
  DrawLaps = 0;
  DrawPrize = 0;
  DrawStepDelay = 0;
}

}  // namespace zv
