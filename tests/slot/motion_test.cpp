/*
 * Checks how the reels move: travel, duration and stopping moment of a spin, the curve from rest
 * to target, the fading on the way, and the respin that a second scatter sets off. A test calls
 * StartReelSpin, sets GameState to kStateSpinning itself where frames follow, and then moves the
 * clock. MoveReels is called where the motion alone matters, RunFrame or RunUntilIdle where the
 * end of the spin must be handled as well. Results are read from the shared SlotReels, SlotEffects
 * and Game state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "slot_fixture.h"
#include "slot/state.h"

namespace zv::testing {
namespace {

class MotionTest : public SlotTest {
 protected:
  // Every reel rests at entry 20 of a strip on which no line can win (the
  // first three reels hold symbols of their own); the scatters of `landing`
  // stand where a spin with all draws 0 stops the reel (top row), those of
  // `onRespin` where a respin with draw 0 then stops it.
  void PrepareStrips(std::vector<int> landing, std::vector<int> onRespin = {}) {
    const int32_t grid[kCellCount] = {};
    ShowGrid(grid);
    // Reel 0 gets symbols 0 to 2, reel 1 gets 3 to 5 and reel 2 gets 6 to 8, so no symbol can run
    // across the first three reels. Reels 3 and 4 repeat 0 to 9.
    for (int r = 0; r < kReelCount; ++r)
      for (int p = 0; p < kStripLength; ++p) SlotReels.Reels[r].Strip[p] = r < 3 ? 3 * r + p % 3 : p % 10;
    // With draw 0 a spin travels 20 + 10 * r entries from entry 20, so reel 0 stops at 40 and reel
    // 1 at 50. A respin adds 10 + 10 * r, which takes reel 3 from 70 to 110. If the travel formula
    // changes, these sums must change with it, or the scatters miss the top row.
    for (int r : landing) SlotReels.Reels[r].Strip[(20 + 20 + 10 * r) % kStripLength] = kScatter;
    for (int r : onRespin)
      SlotReels.Reels[r].Strip[(20 + 20 + 10 * r + 10 + 10 * r) % kStripLength] = kScatter;
  }
};

TEST_F(MotionTest, SpinStartGivesEachReelItsTravelAndCurve) {
  struct Case {
    uint32_t draw;
    // The values equal 2 * TimeConstant * ln(Travel), rounded: reel 0 with draw 0 gives 2 * 70 *
    // ln(3200) = 1130.
    int32_t duration[kReelCount];
    // The duration less five whole hundredths of it, in integer division: 1130 - 11 * 5 = 1075,
    // and 1695 - 16 * 5 = 1615.
    int32_t stopAt[kReelCount];
  } cases[] = {
      {0, {1130, 1695, 2279, 2876, 3484}, {1075, 1615, 2169, 2736, 3314}},
      {10, {1187, 1753, 2337, 2934, 3543}, {1132, 1668, 2222, 2789, 3368}},
  };
  for (const auto& c : cases) {
    ScriptSecure({c.draw, c.draw, c.draw, c.draw, c.draw});
    SetClock(50000);
    // Read before the spin starts and again for each case, because the second case sets off from
    // where the first one stopped.
    const int32_t rest[kReelCount] = {SlotReels.Reels[0].RestPosition, SlotReels.Reels[1].RestPosition,
                                      SlotReels.Reels[2].RestPosition, SlotReels.Reels[3].RestPosition,
                                      SlotReels.Reels[4].RestPosition};
    StartReelSpin();
    GameState = kStateSpinning;
    for (int r = 0; r < kReelCount; ++r) {
      const ReelRecord& reel = SlotReels.Reels[r];
      EXPECT_EQ(reel.Spinning, 1);
      EXPECT_DOUBLE_EQ(reel.TimeConstant, 30.0 * r + 70.0);
      EXPECT_EQ(reel.StartTime, 50000);
      EXPECT_EQ(reel.Travel, (10 * r + static_cast<int32_t>(c.draw) + 20) * 160);
      // Positions fall while a reel turns, so the target lies below the rest position by the whole
      // travel.
      EXPECT_EQ(reel.TargetPosition, rest[r] - reel.Travel);
      EXPECT_EQ(reel.Duration, c.duration[r]) << "reel " << r << " draw " << c.draw;
    }
    // Frames 1 ms apart: each reel stops at 95 % of its curve, left to right,
    // and only the last stop finishes the spin.
    int32_t stopped[kReelCount] = {-1, -1, -1, -1, -1};
    // -1 means not yet, which cannot clash with a real frame since t starts at 1. The limit of
    // 4000 lies beyond the latest expected stop, 3368.
    int32_t finishedAt = -1;
    for (int32_t t = 1; t <= 4000 && finishedAt < 0; ++t) {
      SetClock(50000 + t);
      MoveReels();
      for (int r = 0; r < kReelCount; ++r)
        if (stopped[r] < 0 && SlotReels.Reels[r].Spinning == 0) stopped[r] = t;
      if (SpinFinished == 1) finishedAt = t;
    }
    for (int r = 0; r < kReelCount; ++r) {
      EXPECT_EQ(stopped[r], c.stopAt[r]) << "reel " << r << " draw " << c.draw;
      EXPECT_EQ(SlotReels.Reels[r].Position, SlotReels.Reels[r].TargetPosition);
      EXPECT_EQ(SlotReels.Reels[r].RestPosition, SlotReels.Reels[r].TargetPosition);
    }
    EXPECT_EQ(finishedAt, c.stopAt[4]);
    GameState = kStateIdle;
  }
}

TEST_F(MotionTest, CurveMovesDownwardFromRestToJustShortOfTheTarget) {
  StartReelSpin();
  const ReelRecord& reel = SlotReels.Reels[2];
  int32_t previous = MotionCurvePosition(2, 0);
  EXPECT_LE(reel.RestPosition - previous, 2);
  EXPECT_GE(reel.RestPosition - previous, 0);
  for (int32_t t = 1; t < reel.Duration; ++t) {
    // The second argument is the time since the start, so the curve can be sampled without moving
    // the clock. Equal neighbours are allowed, as whole pixels repeat where the reel is slow.
    const int32_t p = MotionCurvePosition(2, t);
    ASSERT_LE(p, previous) << t;
    previous = p;
  }
  EXPECT_LE(previous - reel.TargetPosition, 2);
  // At the stop point only a few pixels remain.
  const int32_t stop = reel.Duration - (reel.Duration / 100) * 5;
  EXPECT_LE(MotionCurvePosition(2, stop) - reel.TargetPosition, 3);
}

TEST_F(MotionTest, AlphaDipsAtHalfTimeAndIsBackNearlyFullAtTheStop) {
  StartReelSpin();
  GameState = kStateSpinning;
  const int32_t start = SlotReels.Reels[0].StartTime;
  // Half of 1130 is 565 ms, where the alpha is lowest in this check; it must be back above 245
  // when the reel stops.
  SetClock(static_cast<uint32_t>(start + SlotReels.Reels[0].Duration / 2));
  MoveReels();
  EXPECT_NEAR(SlotReels.Reels[0].Alpha, 50.0f, 0.5f);
  // 1075 is reel 0's stop for draw 0. No draws are scripted here, so the test relies on an
  // unscripted draw being 0, as do the tests that use PrepareStrips.
  SetClock(static_cast<uint32_t>(start + 1075));
  MoveReels();
  EXPECT_EQ(SlotReels.Reels[0].Spinning, 0);
  EXPECT_GT(SlotReels.Reels[0].Alpha, 245.0f);
}

// Reels stop from left to right, so the reel that brings the count to two decides which are
// flagged. Scatters on 1 and 3 flag reel 4 alone, and on 3 and 4 nothing is left to flag. With
// scatters on 0, 2 and 4, reel 2 flags 3 and 4, and the third scatter raises the count without
// flagging again.
TEST_F(MotionTest, SecondCountedScatterFlagsTheReelsToItsRight) {
  struct Case {
    const char* name;
    int32_t level, mode, fun;
    std::vector<int> scatters;
    int32_t flaggedCell;  // a placed wild over that cell, -1 none
    int32_t landed;
    std::vector<int> flagged;
  } cases[] = {
      {"reels 0 and 1 at level 2", 2, 2, 0, {0, 1}, -1, 2, {2, 3, 4}},
      {"reels 1 and 3", 5, 2, 0, {1, 3}, -1, 2, {4}},
      {"reels 3 and 4", 2, 2, 0, {3, 4}, -1, 2, {}},
      {"three scatters flag once", 2, 2, 0, {0, 2, 4}, -1, 3, {3, 4}},
      {"level 1 counts nothing", 1, 2, 0, {0, 1}, -1, 0, {}},
      {"free games count nothing", 2, 1, 0, {0, 1}, -1, 0, {}},
      {"fun mode counts nothing", 2, 2, 1, {0, 1}, -1, 0, {}},
      {"a scatter under a placed wild", 2, 2, 0, {0, 1}, 0, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game.Level = c.level;
    Game.GameMode = c.mode;
    Game.FunMode = c.fun;
    for (auto& f : SlotLines.WildCellFlags) f = 0;
    if (c.flaggedCell >= 0) SlotLines.WildCellFlags[c.flaggedCell] = 1;
    PrepareStrips(c.scatters);
    StartReelSpin();
    GameState = kStateSpinning;
    SpinFinished = 0;
    // Stepping MoveReels up to the first SpinFinished lets the flags be read before a respin turns
    // the reels.
    for (int32_t t = 1; t <= 4000 && SpinFinished == 0; ++t) {
      SetClock(now_ + 1);
      MoveReels();
    }
    EXPECT_EQ(Game.LandedScatters, c.landed);
    EXPECT_EQ(Game.RespinPending, c.flagged.empty() ? 0 : 1);
    EXPECT_EQ(Game.RespinRunning, Game.RespinPending);
    for (int r = 0; r < kReelCount; ++r) {
      const bool want = std::find(c.flagged.begin(), c.flagged.end(), r) != c.flagged.end();
      EXPECT_EQ(SlotReels.Reels[r].RespinFlag, want ? 1 : 0) << "reel " << r;
      // Cells are numbered 3 * r + row, so the top cell of reel r is 3 * r. A placed wild on cell
      // 0 hides reel 0's scatter and leaves only reel 1's counted.
      const bool counted = c.landed > 0 &&
                           std::find(c.scatters.begin(), c.scatters.end(), r) != c.scatters.end() &&
                           3 * r != c.flaggedCell;
      EXPECT_EQ(SlotReels.Reels[r].ScatterLanded, counted ? 1 : 0) << "reel " << r;
    }
    GameState = kStateIdle;
  }
}

TEST_F(MotionTest, RespinTurnsTheFlaggedReelsOnceAndThenTheSpinEnds) {
  Game.Level = 2;
  PrepareStrips({0, 1});
  StartReelSpin();
  GameState = kStateSpinning;
  // Run to the first stop of all reels: the spin end starts the respin.
  while (GameState == kStateSpinning && SlotReels.Reels[4].Respun == 0) {
    SetClock(now_ + 1);
    RunFrame();
  }
  EXPECT_EQ(GameState, kStateSpinning);
  EXPECT_EQ(Game.RespinPending, 1);
  EXPECT_EQ(Game.RespinRunning, 1);
  ASSERT_EQ(SlotEffects.RespinAnimations.size(), 3u);
  EXPECT_EQ(SlotEffects.RespinAnimations[0].Graphic, 17);
  EXPECT_EQ(SlotEffects.RespinAnimations[0].FrameCount, 70);
  EXPECT_EQ(SlotEffects.RespinAnimations[0].FramesPerRow, 9);
  // Reel columns lie 200 pixels apart from 118, so reel 2, the first one flagged, gives 118 + 2 *
  // 200 = 518.
  EXPECT_EQ(SlotEffects.RespinAnimations[0].X, 518);
  EXPECT_EQ(SlotEffects.RespinAnimations[0].Y, 145);
  const int32_t respinDuration[kReelCount] = {0, 0, 1865, 2454, 3056};
  for (int r = 0; r < kReelCount; ++r) {
    EXPECT_EQ(SlotReels.Reels[r].Spinning, r >= 2 ? 1 : 0);
    if (r >= 2) {
      // A respin is shorter than a spin: 10 entries less travel and a time constant 20 lower. Reel
      // 2 moves 30 * 160 = 4800 pixels in 2 * 110 * ln(4800) = 1865 ms.
      EXPECT_EQ(SlotReels.Reels[r].Travel, (10 * r + 10) * 160);
      EXPECT_DOUBLE_EQ(SlotReels.Reels[r].TimeConstant, 30.0 * r + 50.0);
      EXPECT_EQ(SlotReels.Reels[r].Duration, respinDuration[r]);
    }
  }
  const uint32_t respinStart = now_;
  RunUntilIdle();
  // Reel 4 stops last, by the same rule as in a spin: 3056 - 150 = 2906 ms after the frame that
  // started the respin.
  EXPECT_EQ(now_ - respinStart, 3056u - 30u * 5u);
  EXPECT_EQ(GameState, kStateIdle);
  EXPECT_EQ(Game.RespinPending, 0);
  EXPECT_EQ(Game.RespinRunning, 0);
  // Two scatters still: paid play pays one bet and raises the level.
  EXPECT_EQ(Game.Level, 3);
  // The single entry is the scatter line, since the prepared strips rule out a win on the
  // paylines.
  ASSERT_EQ(SlotLines.Paylines.Size(), 1u);
  EXPECT_EQ(SlotLines.Paylines.Items()[0].PaylineIndex, kScatterLineIndex);
}

// The count carries over from the spin to the respin: two scatters land first, and reel 3 adds the
// third when it stops at entry 110.
TEST_F(MotionTest, ThirdScatterOnARespunReelAwardsFreeGames) {
  Game.Level = 2;
  PrepareStrips({0, 1}, {3});
  StartReelSpin();
  GameState = kStateSpinning;
  RunUntilIdle();
  EXPECT_EQ(GameState, kStateIdle);
  EXPECT_EQ(Game.LandedScatters, 3);
  EXPECT_EQ(Game.FreeGamesAwarded, 10);
  EXPECT_EQ(Game.GameMode, 1);
  EXPECT_EQ(Game.Level, 1);
}

TEST_F(MotionTest, FeatureAnimationsShowForOneSecondInFreeGames) {
  Game.GameMode = 1;
  AddFeatureAnimation(0, 25, 5, 40, 12, 118, 145);
  SetClock(2000);
  ReelOverlaysFrame();
  EXPECT_EQ(SlotEffects.FeatureAnimationShowing, 1);
  // The limit is exact: 999 ms after the first frame the animation is still listed, and at 1000 ms
  // it is gone.
  SetClock(2999);
  ReelOverlaysFrame();
  EXPECT_EQ(SlotEffects.FeatureAnimations.size(), 1u);
  SetClock(3000);
  ReelOverlaysFrame();
  EXPECT_EQ(SlotEffects.FeatureAnimationShowing, 0);
  EXPECT_TRUE(SlotEffects.FeatureAnimations.empty());
  // In paid play they wait.
  Game.GameMode = 2;
  AddFeatureAnimation(0, 25, 5, 40, 12, 118, 145);
  SetClock(9000);
  ReelOverlaysFrame();
  EXPECT_EQ(SlotEffects.FeatureAnimationShowing, 0);
  EXPECT_EQ(SlotEffects.FeatureAnimations.size(), 1u);
}

}  // namespace
}  // namespace zv::testing
