/*
 * Moves the reels along a time curve, stops them on their targets and runs the respin that two
 * landed scatters can set off. MoveReels places each spinning reel by FrameTime; StopReel settles
 * it, counts scatters and sets SpinFinished when the last one rests. StartRespin then sends the
 * flagged reels off again. The overlay functions are split so that DrawReelOverlays only reads the
 * animation lists, while StepReelOverlays handles their sounds and expiry.
 */
#include "slot/motion.h"

#include <cmath>
#include <numbers>

#include "platform/clock.h"
#include "platform/sound.h"
#include "render/sprite.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"
#include "slot/effects.h"
#include "slot/paylines.h"
#include "slot/random_draw.h"
#include "slot/reels.h"
#include "slot/spin.h"
#include "slot/state.h"

namespace zv {

namespace {

constexpr int32_t kScatterLandSound = 4;
constexpr int32_t kFeatureSound = 5;
constexpr int32_t kRespinSound = 33;
constexpr int32_t kRespinGraphic = 17;

int32_t TimeDiff(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

void PlayEffectOnce(int32_t sound) {
  // All effects here share one stored channel, so a newer sound replaces the number by which the
  // previous one could be queried or stopped.
  SlotEffects.EffectChannel = plat::PlaySoundChannel(sound, plat::SoundOnce | plat::SoundNewChannel,
                                         Game.EffectsVolume);
}

void StopReel(int r, bool withSound = true) {
  ReelRecord& reel = SlotReels.Reels[r];
  reel.Spinning = false;
  // The curve only approaches its end, so the reel is set exactly onto the target. RestPosition is
  // also the point the next motion starts from.
  reel.RestPosition = reel.TargetPosition;
  reel.Position = reel.TargetPosition;
  for (int k = 0; k < kRowsVisible; ++k) {
    if (VisibleSymbol(reel, reel.Position, k) != kScatter || IsWildCell(r, k) != 0) continue;
    if (withSound) PlayEffectOnce(kScatterLandSound);
    if (Game.Level > 1 && Game.GameMode == kPaidSpinsMode && Game.FunMode == 0) {
      Game.LandedScatters += 1;
      reel.ScatterLanded = true;
      // The second scatter flags the reels to its right: landing on reel 2, it flags reel 3
      // onwards. On the last reel nothing is left to respin, and a pending respin is not set up
      // twice.
      if (Game.LandedScatters == 2 && r < kReelCount - 1 && Game.RespinPending == 0) {
        for (int later = r + 1; later < kReelCount; ++later) SlotReels.Reels[later].RespinFlag = true;
        Game.RespinPending = 1;
      }
    }
  }
  Game.RespinRunning = Game.RespinPending;
  bool anySpinning = false;
  for (const auto& other : SlotReels.Reels) anySpinning = anySpinning || other.Spinning;
  // The reel's own flag was cleared above, so the last reel to stop finds none spinning.
  if (!anySpinning) SpinFinished = 1;
}

}  // namespace

int32_t MotionCurvePosition(int r, int32_t elapsedMs) {
  const ReelRecord& reel = SlotReels.Reels[r];
  const double t = static_cast<float>(elapsedMs);
  const double half = static_cast<float>(reel.Duration) / 2.0f;
  // An S-curve running down from RestPosition: slow, fast, slow. At half the duration the exponent
  // is 0 and half the travel is done, so a rest of 0 and a travel of 1000 give -500.
  const double travel = reel.Travel / (1.0 + std::exp(-(t - half) / reel.TimeConstant));
  return static_cast<int32_t>(std::floor(reel.RestPosition - travel));
}

void MoveReels() {
  // SpinFinished is cleared on every call, so it has to be read before the next one.
  SpinFinished = 0;
  for (int r = 0; r < kReelCount; ++r) {
    ReelRecord& reel = SlotReels.Reels[r];
    if (!reel.Spinning) {
      reel.Position = reel.RestPosition;
      continue;
    }
    const int32_t t = TimeDiff(FrameTime, reel.StartTime);
    // Alpha runs from 255 at the start down to 50 at half time and back up. The check keeps a zero
    // duration out of the division; such a reel stops at once below.
    if (reel.Duration > 0)
      reel.Alpha = static_cast<float>(
          (std::cos(2.0 * std::numbers::pi / reel.Duration * t) + 1.0) * 102.5 + 50.0);
    // The last twentieth of the curve, where the reel hardly moves, is cut off. The division is in
    // integers: a duration of 2050 gives 20 * 5 = 100, so the reel stops at 1950.
    if (t >= reel.Duration - (reel.Duration / 100) * 5)
      StopReel(r);
    else
      reel.Position = MotionCurvePosition(r, t);
  }
}

// Landed scatters are still counted and can still set up a respin; only their sounds are left out.
void StopReelsAtOnce() {
  for (int r = 0; r < kReelCount; ++r)
    if (SlotReels.Reels[r].Spinning) StopReel(r, false);
}

void StartRespin() {
  Game.RespinPending = 0;
  for (const auto& reel : SlotReels.Reels) {
    if (reel.RespinFlag && !reel.Respun) {
      Game.RespinPending = 1;
      SlotEffects.RespinAnimations.clear();
      break;
    }
  }
  const int32_t now = static_cast<int32_t>(plat::Ticks());
  for (int r = 0; r < kReelCount; ++r) {
    ReelRecord& reel = SlotReels.Reels[r];
    if (!reel.RespinFlag) continue;
    // Cell 3 * r anchors the overlay for reel r, cell 6 for reel 2. The common start keeps the
    // overlays of all flagged reels in step.
    AddRespinAnimation(now, 70, 9, 40, kRespinGraphic, ReelCellX(3 * r),
                       ReelCellY(3 * r));
    reel.Respun = true;
    SetReelMotion(r, 10 * r + SecureRandomUpTo(5) + 10, 30.0 * r + 50.0, now);
  }
}

void DrawReelOverlays() {
  if (Game.GameMode == kFreeGamesMode && Game.RespinRunning == 0)
    for (const auto& a : SlotEffects.FeatureAnimations) DrawHighlightAnimation(a, ReelCellBox.Width, ReelCellBox.Height);
  if (Game.RespinRunning == 1)
    for (const auto& a : SlotEffects.RespinAnimations) DrawHighlightAnimation(a, ReelColumnBox.Width, ReelColumnBox.Height);
}

void StepReelOverlays() {
  // Each animation shown asks for its sound while none plays.
  if (Game.GameMode == kFreeGamesMode) {
    if (Game.RespinRunning == 0) {
      for (size_t i = 0; i < SlotEffects.FeatureAnimations.size(); ++i)
        if (plat::GetSoundStatus(kFeatureSound, SlotEffects.EffectChannel) != 1) PlayEffectOnce(kFeatureSound);
    }
    if (!SlotEffects.FeatureAnimations.empty()) {
      // The first pass with a filled list starts a one-second life, after which the list is
      // emptied and its sound stopped. The time also runs during a respin, when these animations
      // are not drawn.
      if (!SlotEffects.FeatureAnimationShowing) {
        SlotEffects.AnimationStepStart = FrameTime;
        SlotEffects.FeatureAnimationShowing = true;
      }
      if (TimeDiff(FrameTime, SlotEffects.AnimationStepStart) >= 1000) {
        SlotEffects.FeatureAnimationShowing = false;
        SlotEffects.FeatureAnimations.clear();
        plat::StopSoundChannel(kFeatureSound, SlotEffects.EffectChannel);
      }
    }
  }
  if (Game.RespinRunning == 1) {
    for (size_t i = 0; i < SlotEffects.RespinAnimations.size(); ++i)
      if (plat::GetSoundStatus(kRespinSound, SlotEffects.EffectChannel) != 1) PlayEffectOnce(kRespinSound);
  }
}

}  // namespace zv
