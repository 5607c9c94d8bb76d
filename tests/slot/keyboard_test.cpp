/*
 * Plays key presses into HandleKeyboard and checks which action wins and what it does to the bet,
 * the points, the gamble ladder and the controls. Keys act when they are released, so a test needs
 * two calls, one with the keys down and one with them up, which the Release helper makes. Keys let
 * go in the same frame compete, and the tests pin their order: Escape, then the bet keys, then
 * Space ahead of Return.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "controls/controls.h"
#include "platform/input.h"
#include "platform/text.h"
#include "shell/base/main_controls.h"
#include "slot/bet_level.h"
#include "slot/keyboard.h"
#include "slot/risk_ladder.h"
#include "slot/win_effects.h"
#include "slot/state.h"
#include "button_design.h"
#include "slot_fixture.h"

namespace zv {
namespace {

// Starts with gambling allowed and 1000 points. At level 1 a spin costs 10, so 990 points mean
// that exactly one spin was charged.
class KeyboardTest : public testing::SlotTest {
 protected:
  void SetUp() override {
    SlotTest::SetUp();
    SlotLadder.RiskLadder.RiskAllowed = 1;
    testing::CreateTestButtons({1, 4, 13});
    // Comes after the controls are made, since it needs the Gamble control to exist. Shown at the
    // start, it lets a test see that taking a win hides it.
    SetControlState(kGambleControl, kControlShown);
    plat::SetTestInput(true);
    SetClock(now_);
    Game.Points = 1000;
  }
  void TearDown() override {
    plat::SetTestInput(false);
    ResetControls();
    SlotTest::TearDown();
  }

  // Presses the keys in one frame and releases them all in the next.
  void Release(std::initializer_list<int> keys) {
    // All keys go down before the first call and up before the second, so HandleKeyboard sees
    // their releases in a single frame. That is what puts their priority to the test.
    for (int k : keys) plat::TestSetKey(k, true);
    HandleKeyboard();
    for (int k : keys) plat::TestSetKey(k, false);
    HandleKeyboard();
  }
};

TEST_F(KeyboardTest, EscapeWinsOverEverythingInTheSameFrame) {
  Release({plat::KeyEscape, plat::KeyUp, plat::KeySpace});
  EXPECT_EQ(GameState, kStateQuit);
  EXPECT_EQ(Game.BetLevel, 1);
  EXPECT_EQ(Game.Points, 1000) << "no spin was charged";
}

// Space is dropped, not postponed: the level changes, but the state stays idle and no points are
// charged.
TEST_F(KeyboardTest, BetKeysWinOverSpaceInTheSameFrame) {
  Release({plat::KeyUp, plat::KeySpace});
  EXPECT_EQ(Game.BetLevel, 2);
  EXPECT_EQ(Game.Bet, 20);
  EXPECT_EQ(GameState, kStateIdle);
  EXPECT_EQ(Game.Points, 1000);
  Release({plat::KeyDown, plat::KeySpace});
  EXPECT_EQ(Game.BetLevel, 1);
  EXPECT_EQ(GameState, kStateIdle);
}

// In these rows the up key moves by two from level 10 on, the down key by one: 10 goes to 12, then
// 12 to 11. Level 20 wraps to 1, and so does a raise the points can't cover. Level 1 is the floor.
TEST_F(KeyboardTest, BetLevelSteps) {
  struct Case {
    int32_t from;
    int key;
    int32_t points;
    int32_t to;
  };
  const Case cases[] = {
      {20, plat::KeyUp, 100000, 1},   {10, plat::KeyUp, 100000, 12}, {12, plat::KeyDown, 100000, 11},
      {11, plat::KeyUp, 100000, 13},  {19, plat::KeyUp, 100000, 21}, {1, plat::KeyDown, 100000, 1},
      {10, plat::KeyUp, 100, 1},  // 1.00 point can't cover 1.20
      {10, plat::KeyDown, 0, 9},  // lowering tests no points
  };
  for (const Case& c : cases) {
    Game.BetLevel = c.from;
    Game.Points = c.points;
    // Set again for each row, as the key drops it to 1. It does so even where the bet level can't
    // go lower.
    Game.Level = 3;
    Release({c.key});
    EXPECT_EQ(Game.BetLevel, c.to) << c.from;
    EXPECT_EQ(Game.Bet, c.to * 10) << c.from;
    EXPECT_EQ(Game.Level, 1) << "a bet change drops the level";
    EXPECT_EQ(GetControlVariable(kBetFieldControl, "Text"), plat::FormatAmount(c.to * 10));
  }
}

// Raising the level from 5 to 6 must move both parts of the field, as the Extra Wild stake follows
// the bet of 60.
TEST_F(KeyboardTest, BetFieldShowsTheExtraWildStake) {
  Game.ExtraWild = 1;
  Game.BetLevel = 5;
  Game.Points = 100000;
  Release({plat::KeyUp});
  EXPECT_EQ(Game.ExtraWildStake, 60);
  EXPECT_EQ(GetControlVariable(kBetFieldControl, "Text"), "0.60+0.60");
}

TEST_F(KeyboardTest, BetKeysDoNothingInFreeGamesOrWhileSpinning) {
  Game.GameMode = 1;
  Release({plat::KeyUp});
  EXPECT_EQ(Game.BetLevel, 1);
  Game.GameMode = 2;
  GameState = kStateSpinning;
  Release({plat::KeyUp});
  EXPECT_EQ(Game.BetLevel, 1);
}

TEST_F(KeyboardTest, SpaceSpinsWhenIdleAndNothingWhileTheReelsTurn) {
  // Enables all controls first, so that the disabled spin control below is the work of the key.
  SetControlDisabled(kEveryRootControl, 0, 1);
  SlotLadder.RiskLadder.LadderEnded = 1;
  ShowcaseActive = 1;
  Game.WinScore = 5;
  Release({plat::KeySpace});
  EXPECT_EQ(GameState, kStateSpinning);
  EXPECT_EQ(Game.Points, 990);
  EXPECT_EQ(Game.WinScore, 0);
  EXPECT_EQ(SlotLadder.RiskLadder.LadderEnded, 0);
  EXPECT_EQ(ShowcaseActive, 0);
  EXPECT_EQ(Game.NoPointsNoticeArmed, 0);
  EXPECT_EQ(GetControlDisabled(kSpinControl), 1) << "the controls wait for the spin end";
  Release({plat::KeySpace});
  EXPECT_EQ(Game.Points, 990) << "no second spin while the reels turn";
}

// The refusal has to come before the controls are disabled: with no spin under way, no spin end
// would enable them again.
TEST_F(KeyboardTest, TooFewPointsStartNothingAndLeaveTheControls) {
  Game.Points = 5;
  SetControlDisabled(kEveryRootControl, 0, 1);
  Release({plat::KeySpace});
  EXPECT_EQ(GameState, kStateIdle);
  EXPECT_EQ(GetControlDisabled(kSpinControl), 0);
  EXPECT_EQ(Game.NoPointsNoticeArmed, 1);
}

// Taking moves the win from PendingWin to TotalWon at once, but the points arrive through the
// count-up: 1000 + 300 gives 1300, and the next spin leaves 1290.
TEST_F(KeyboardTest, FirstSpaceTakesTheWinTheNextSpins) {
  Game.PendingWin = 300;
  Game.TotalWon = 0;
  GameState = kStatePrizeWon;
  Release({plat::KeySpace});
  EXPECT_EQ(Game.PendingWin, 0);
  EXPECT_EQ(Game.TotalWon, 300);
  EXPECT_EQ(GameState, kStatePrizeWon) << "the key's take leaves the state alone";
  EXPECT_EQ(GetControlState(kGambleControl), kControlHidden) << "Gamble hidden";
  EXPECT_EQ(GetControlVariable(kSpinControl, "Text"), "Spin");
  SetClock(now_ + 1001);
  // The test advances the count-up itself, because HandleKeyboard does not. While CountUpRunning
  // is set, Space would not take another win.
  Game.CountUpRunning = AdvanceWinCountUps();
  EXPECT_EQ(Game.Points, 1300);
  GameState = kStateIdle;
  Release({plat::KeySpace});
  EXPECT_EQ(GameState, kStateSpinning);
  EXPECT_EQ(Game.Points, 1290);
}

TEST_F(KeyboardTest, TakingWaitsForARunningCountUp) {
  Game.PendingWin = 300;
  Game.CountUpRunning = 1;
  Release({plat::KeySpace});
  EXPECT_EQ(Game.PendingWin, 300);
  EXPECT_EQ(GetControlState(kGambleControl), kControlShown);
}

// A win of 15000 enters at step 14. The scripted draw of 1000 loses a step, and stopping on step
// 13 leaves 8400 as the pending win. LadderEnded then blocks another gamble.
TEST_F(KeyboardTest, ReturnEntersAndGamblesSpaceStops) {
  Game.PendingWin = Game.ShownWin = 15000;
  Release({plat::KeyReturn});
  ASSERT_EQ(SlotLadder.RiskLadder.LadderActive, 1);
  EXPECT_EQ(SlotLadder.RiskLadder.HeldStep, 14);
  ScriptSecure({1000});  // falls
  Release({plat::KeyReturn});
  EXPECT_EQ(SlotLadder.RiskLadder.HeldStep, 13);
  EXPECT_EQ(SlotLadder.RiskLadder.LadderActive, 1);
  Release({plat::KeySpace});
  EXPECT_EQ(SlotLadder.RiskLadder.LadderActive, 0);
  EXPECT_EQ(SlotLadder.RiskLadder.LadderEnded, 1);
  EXPECT_EQ(Game.PendingWin, 8400);
  Release({plat::KeyReturn});
  EXPECT_EQ(SlotLadder.RiskLadder.LadderActive, 0) << "no second gamble before the next start";
}

// Space is handled first and empties PendingWin, so Return finds nothing to gamble with.
TEST_F(KeyboardTest, SpaceAndReturnTogetherTakeAndDoNotGamble) {
  Game.PendingWin = 500;
  Release({plat::KeySpace, plat::KeyReturn});
  EXPECT_EQ(Game.PendingWin, 0);
  EXPECT_EQ(SlotLadder.RiskLadder.LadderActive, 0);
}

TEST_F(KeyboardTest, SpaceAndReturnDuringAGambleStopFirst) {
  Game.PendingWin = 500;  // step 8
  Release({plat::KeyReturn});
  ASSERT_EQ(SlotLadder.RiskLadder.LadderActive, 1);
  // Supplies one draw that must stay unused: one left at the end proves that Return did not gamble
  // after Space had stopped the ladder.
  ScriptSecure({0});
  Release({plat::KeySpace, plat::KeyReturn});
  EXPECT_EQ(SlotLadder.RiskLadder.LadderActive, 0);
  EXPECT_EQ(Game.PendingWin, 800) << "stopped on the held step; the gamble found no ladder";
  EXPECT_EQ(SecureLeft(), 1u);
}

// Space has two meanings in fun mode: from idle it opens the picking, and with three picks made it
// spins, resets the count and charges the fun points.
TEST_F(KeyboardTest, FunModeSpaceBeginsThePicking) {
  Game.FunMode = 1;
  Release({plat::KeySpace});
  EXPECT_EQ(GameState, kStatePlacingWilds);
  EXPECT_EQ(SlotSpin.PointsNoticeSuppressed, 1);
  EXPECT_EQ(Game.FunPoints, 5000) << "nothing charged before the picks";
  // Stands in for three mouse picks, so this test needs no pointer.
  SlotSpin.WildPicks = 3;
  Release({plat::KeySpace});
  EXPECT_EQ(GameState, kStateSpinning);
  EXPECT_EQ(SlotSpin.WildPicks, 0);
  EXPECT_EQ(Game.FunPoints, 4990);
  EXPECT_EQ(Game.Points, 1000);
}

TEST_F(KeyboardTest, SpaceGivesUpARunningDrawAndSpinsAtOnce) {
  GameState = kStateDrawRunning;
  Release({plat::KeySpace});
  EXPECT_EQ(GameState, kStateSpinning);
  EXPECT_EQ(Game.Points, 990);
}

// The spin control is enabled beforehand to show that Space leaves the controls alone here as well
// as the state and the points.
TEST_F(KeyboardTest, SpaceOnThePaytableStartsNothing) {
  GameState = kStatePaytable;
  SetControlDisabled(kEveryRootControl, 0, 1);
  Release({plat::KeySpace});
  EXPECT_EQ(GameState, kStatePaytable);
  EXPECT_EQ(Game.Points, 1000);
  EXPECT_EQ(GetControlDisabled(kSpinControl), 0);
}

// Two frames with the key held cover both the moment of pressing and the holding; neither may
// quit.
TEST_F(KeyboardTest, KeysActOnReleaseOnly) {
  plat::TestSetKey(plat::KeyEscape, true);
  HandleKeyboard();
  HandleKeyboard();
  EXPECT_NE(GameState, kStateQuit);
  plat::TestSetKey(plat::KeyEscape, false);
  HandleKeyboard();
  EXPECT_EQ(GameState, kStateQuit);
}

}  // namespace
}  // namespace zv
