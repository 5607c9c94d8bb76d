/*
 * Checks the way from a start press to turning reels: what a spin costs, which states take the
 * press, and what is cleared or kept. Some tests call ChargeSpin or StartReelSpin for one step,
 * others PressStartButton for the whole path. All of them work on shared global game state, so the
 * case tables put back by hand what an earlier row has changed. The bet is 10 throughout.
 */
#include <gtest/gtest.h>

#include "slot_fixture.h"
#include "slot/state.h"

namespace zv::testing {
namespace {

using SpinTest = SlotTest;

// The charge is the bet of 10 plus the Extra Wild stake, so fun mode pays 5000 - 10 - 10 = 4980
// from its own points. A free game ignores the stake and takes nothing, yet it raises TotalBet
// from 70 to 80 like the others.
TEST_F(SpinTest, ChargeByMode) {
  struct Case {
    const char* name;
    int32_t mode, fun, stake;
    int32_t points, funPoints, played;
  } cases[] = {
      {"paid", 2, 0, 0, 1000 - 10, 5000, 0},
      {"paid with Extra Wild", 2, 0, 10, 1000 - 20, 5000, 0},
      {"fun mode", 2, 1, 10, 1000, 5000 - 20, 0},
      {"free game", 1, 0, 10, 1000, 5000, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SlotEffects = {};
    Game.Points = 1000;
    Game.FunPoints = 5000;
    Game.TotalBet = 70;
    Game.FreeGamesPlayed = 0;
    Game.GameMode = c.mode;
    Game.FunMode = c.fun;
    Game.ExtraWildStake = c.stake;
    ChargeSpin();
    EXPECT_EQ(Game.Points, c.points);
    EXPECT_EQ(Game.FunPoints, c.funPoints);
    EXPECT_EQ(Game.FreeGamesPlayed, c.played);
    EXPECT_EQ(Game.TotalBet, 80);  // the bet is counted, the stake is not
    EXPECT_TRUE(SlotEffects.CounterAnimations.empty());
  }
}

// The top-up depends on the points left after the charge: 20 - 10 = 10 still gets it, 21 - 10 = 11
// does not. With the stake the balance may pass below zero first, as 15 - 20 = -5.
TEST_F(SpinTest, LowPointsAfterAPaidChargeCountTenPointsIn) {
  struct Case {
    int32_t points, stake, fun, mode;
    bool topUp;
  } cases[] = {
      {10, 0, 0, 2, true},    // exactly one bet: falls to 0
      {20, 0, 0, 2, true},    // one bet left after the charge
      {21, 0, 0, 2, false},
      {15, 10, 0, 2, true},   // below 0 with Extra Wild
      {10, 0, 1, 2, true},    // fun mode tests the points as well
      {10, 0, 0, 1, false},   // a free game grants nothing
  };
  for (const auto& c : cases) {
    SlotEffects = {};
    Game.Points = c.points;
    Game.ExtraWildStake = c.stake;
    Game.FunMode = c.fun;
    Game.GameMode = c.mode;
    // Fixes the end time checked below: 1000 plus a count of 1000 ms gives 2000.
    SetClock(1000);
    ChargeSpin();
    ASSERT_EQ(SlotEffects.CounterAnimations.size(), c.topUp ? 1u : 0u) << c.points;
    if (!c.topUp) continue;
    EXPECT_EQ(SlotEffects.CounterAnimations[0].Target, &Game.Points);
    EXPECT_EQ(SlotEffects.CounterAnimations[0].Rest, 1000);
    EXPECT_EQ(SlotEffects.CounterAnimations[0].EndTime, 2000);
    const int32_t before = Game.Points;
    SetClock(2001);
    int32_t rest = -1;
    EXPECT_EQ(AdvanceCounterAnimations(rest), 0);
    EXPECT_EQ(Game.Points, before + 1000);
  }
}

// State 0 is the running spin. Exactly one bet is enough to start and 9 points are refused; state
// 10 moves on to 11 without a charge, and a press in 11 starts a spin.
TEST_F(SpinTest, StartPressNeedsOneBetAndAnIdleState) {
  struct Case {
    int32_t state, points;
    int32_t stateAfter;
  } cases[] = {
      {1, 10, 0}, {2, 10, 0}, {1, 9, 1}, {0, 1000, 0}, {6, 1000, 6}, {10, 1000, 11}, {11, 1000, 0},
  };
  for (const auto& c : cases) {
    GameState = c.state;
    Game.Points = c.points;
    // An earlier row may have started the reels, and its flags would pass for a start here.
    for (auto& reel : SlotReels.Reels) reel.Spinning = 0;
    const int32_t before = Game.Points;
    // Queued for this row alone, because a reel start draws from the same secure queue and an
    // earlier row would use the value up.
    if (c.state == 10) ScriptSecure({4});  // the prize draw's prize; its run starts, no spin
    PressStartButton();
    EXPECT_EQ(GameState, c.stateAfter) << "state " << c.state << " points " << c.points;
    // A press during a spin also ends in state 0, but must neither charge again nor touch the
    // reels.
    const bool started = c.stateAfter == 0 && c.state != 0;
    EXPECT_EQ(SlotReels.Reels[0].Spinning, started ? 1 : 0) << "state " << c.state;
    EXPECT_EQ(Game.Points, started ? before - Game.Bet : before) << "state " << c.state;
  }
}

TEST_F(SpinTest, StartPressEndsShowcaseAndLadderAndClearsTheWinState) {
  ShowcaseActive = 1;
  SlotLadder.RiskLadder.LadderEnded = 1;
  SlotEffects.FeatureAnimationShowing = 1;
  Game.WinScore = 7;
  SlotSpin.WinSoundCounter = 4;
  // Fills the list with showcase lines. Unpriced lines of a real spin would make the press wait;
  // these must not hold it back.
  InitPaylines();
  AddSymbolAnimation(0, 25, 5, 40, 3, 0, 0);
  // Paid play drops wild flags at the start, whereas fun mode keeps the picked ones.
  SlotLines.WildCellFlags[4] = 1;
  SlotEffects.WildOverlayAlpha = 200;
  PressStartButton();
  EXPECT_EQ(GameState, kStateSpinning);
  EXPECT_EQ(ShowcaseActive, 0);
  EXPECT_EQ(SlotLadder.RiskLadder.LadderEnded, 0);
  EXPECT_EQ(SlotEffects.FeatureAnimationShowing, 0);
  EXPECT_EQ(Game.WinScore, 0);
  EXPECT_EQ(SlotSpin.WinSoundCounter, 0);
  EXPECT_EQ(Game.NoPointsNoticeArmed, 0);
  EXPECT_TRUE(SlotLines.Paylines.Empty());
  EXPECT_TRUE(SlotEffects.SymbolAnimations.empty());
  EXPECT_EQ(SlotLines.WildCellFlags[4], 0);
  EXPECT_EQ(SlotEffects.WildOverlayAlpha, 0);
  EXPECT_EQ(Game.PendingWin, 0);  // the showcase lines are no wins
}

// Fun mode needs two presses: the first opens the picking free of charge, the second charges and
// spins once three wilds are picked.
TEST_F(SpinTest, FunModeStartsThePickingThenSpinsWithThePicksInPlace) {
  Game.FunMode = 1;
  SlotSpin.WildPicks = 0;
  PressStartButton();
  EXPECT_EQ(GameState, kStatePlacingWilds);
  EXPECT_EQ(SlotSpin.PointsNoticeSuppressed, 1);
  EXPECT_EQ(Game.FunPoints, 5000);
  // Too early: fewer than three picks.
  SlotSpin.WildPicks = 2;
  PressStartButton();
  EXPECT_EQ(GameState, kStatePlacingWilds);
  SlotSpin.WildPicks = 3;
  SlotLines.WildCellFlags[1] = SlotLines.WildCellFlags[7] = SlotLines.WildCellFlags[13] = 1;
  // The start has to separate two leftovers of the picking: animations go, but the wild flags stay
  // because the coming spin uses them.
  AddSymbolAnimation(0, 25, 5, 40, 13, 118, 305);
  PressStartButton();
  EXPECT_EQ(GameState, kStateSpinning);
  EXPECT_EQ(SlotSpin.WildPicks, 0);
  EXPECT_TRUE(SlotEffects.SymbolAnimations.empty());
  EXPECT_EQ(Game.FunPoints, 5000 - Game.Bet);
  EXPECT_EQ(Game.Points, 100000);
  EXPECT_EQ(SlotLines.WildCellFlags[7], 1);
}

TEST_F(SpinTest, PaidMusicAlternatesAndTheFreeGamesTrackIsKept) {
  std::vector<int32_t> toggles;
  for (int i = 0; i < 3; ++i) {
    StartReelSpin();
    toggles.push_back(SlotSpin.MusicToggle);
  }
  EXPECT_EQ(toggles, (std::vector<int32_t>{1, 0, 1}));
  // The third paid start left the toggle at 1, so the 0 below comes from the free game's start.
  Game.GameMode = 1;
  StartReelSpin();
  EXPECT_EQ(SlotSpin.MusicToggle, 0);
}

TEST_F(SpinTest, StartResetsEachReelsRespinState) {
  Game.RespinPending = 1;
  Game.LandedScatters = 2;
  for (auto& reel : SlotReels.Reels) {
    reel.RespinFlag = reel.Respun = reel.ScatterLanded = 1;
    reel.Alpha = 60.0f;
  }
  StartReelSpin();
  EXPECT_EQ(Game.RespinPending, 0);
  EXPECT_EQ(Game.LandedScatters, 0);
  for (const auto& reel : SlotReels.Reels) {
    EXPECT_EQ(reel.RespinFlag + reel.Respun + reel.ScatterLanded, 0);
    EXPECT_FLOAT_EQ(reel.Alpha, 255.0f);
  }
}

TEST_F(SpinTest, AStartPressWaitsForLinesNotYetPriced) {
  // The last spin won three 7s on line 0, but the presentation has not shown
  // it yet (the pending win is still 0) when the player starts again.
  const int32_t grid[kCellCount] = {7, 1, 2, 7, 3, 5, 7, 6, 8, 9, 1, 2, 3, 4, 5};
  // Evaluating the grid directly leaves a line that is found but not priced, which is the moment
  // under test.
  std::copy(std::begin(grid), std::end(grid), SlotLines.SymbolGrid);
  EvaluatePaylines();
  ASSERT_EQ(Game.PendingWin, 0);
  const int32_t points = Game.Points;
  // Fun mode would open the picking instead of spinning, so it needs the same refusal. The second
  // pass relies on the first leaving the line in place.
  for (int32_t funMode : {0, 1}) {
    Game.FunMode = funMode;
    PressStartButton();
    EXPECT_EQ(GameState, kStateIdle) << "fun mode " << funMode;
    EXPECT_EQ(Game.Points, points) << "nothing charged";
    ASSERT_EQ(SlotLines.Paylines.Size(), 1u) << "the line is still to be shown and taken";
    EXPECT_EQ(SlotLines.Paylines.Items()[0].WinAdded, 0);
  }
}

}  // namespace
}  // namespace zv::testing
