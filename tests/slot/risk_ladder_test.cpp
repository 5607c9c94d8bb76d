/*
 * Drives the risk ladder from entry to payout, then the collecting of wins. EnterRiskLadder takes
 * the win out of Game.PendingWin and turns it into a step; GambleRiskLadder moves that step up or
 * down by one secure draw, so draws are scripted first. Stopping or reaching the top puts the
 * step's value back into PendingWin, while the bottom or a run-out clock pays nothing. Any of
 * these sets LadderEnded, which blocks another entry. CollectWin finally moves the pending win
 * towards the points through a timed count-up.
 */
#include <gtest/gtest.h>

#include "slot/risk_ladder.h"
#include "slot/win_lines.h"
#include "slot/state.h"
#include "slot_fixture.h"

namespace zv {
namespace {

class RiskLadderTest : public testing::SlotTest {
 protected:
  void SetUp() override {
    SlotTest::SetUp();
    // Entry is refused without this flag, so a test that resets SlotLadder must set it again.
    SlotLadder.RiskLadder.RiskAllowed = 1;
    SlotLadder.RiskLadder.LadderX = 1000;
    SlotLadder.RiskLadder.LadderY = 140;
  }

  void Enter(int32_t win) {
    Game.PendingWin = Game.ShownWin = win;
    EnterRiskLadder();
  }

  // Secure draws of 0..1000: 0 climbs, 1000 falls.
  static constexpr uint32_t kUp = 0;
  // The split lies between 500, which still climbs, and 501, which falls; these two constants are
  // the ends of the range.
  static constexpr uint32_t kDown = 1000;

  // One frame of the ladder's clock.
  void Tick(uint32_t stepMs) {
    // SetClock also moves now_ along, so steps add up: Tick(99) followed by Tick(1) makes 100 ms.
    SetClock(now_ + stepMs);
    TickRiskLadder();
  }
};

TEST_F(RiskLadderTest, StartStepAtEveryBoundary) {
  struct Case {
    int32_t win, step;
  };
  // Wins up to 5200 start on the first step worth at least the win: 16 goes to step 2, worth 30.
  // Above that the start lies below the win: 8400 still begins on step 12, worth 5200, and 14001
  // on step 14, worth 14000.
  const Case cases[] = {
      {1, 1},       {15, 1},      {16, 2},      {30, 2},      {31, 3},      {60, 3},
      {61, 4},      {80, 4},      {81, 5},      {120, 5},     {121, 6},     {240, 6},
      {241, 7},     {400, 7},     {401, 8},     {800, 8},     {801, 9},     {1200, 9},
      {1201, 10},   {2000, 10},   {2001, 11},   {3200, 11},   {3201, 12},   {5200, 12},
      {5201, 12},   {8400, 12},   {8401, 13},   {14000, 13},  {14001, 14},  {19999, 14},
  };
  for (const Case& c : cases) {
    // The previous case left its ladder active, so each one starts from a cleared ladder.
    SlotLadder = {};
    SlotLadder.RiskLadder.RiskAllowed = 1;
    GameState = kStateIdle;
    Enter(c.win);
    EXPECT_EQ(SlotLadder.RiskLadder.LadderActive, 1) << c.win;
    EXPECT_EQ(SlotLadder.RiskLadder.StartStep, c.step) << c.win;
    EXPECT_EQ(SlotLadder.RiskLadder.HeldStep, c.step) << c.win;
    EXPECT_EQ(SlotLadder.RiskLadder.LitStep, c.step) << c.win;
    EXPECT_EQ(Game.PendingWin, 0) << "the win moves onto the ladder";
    EXPECT_EQ(SlotLadder.RiskLadder.GambleTimeLeft, 5000);
  }
}

TEST_F(RiskLadderTest, StepValues) {
  const int32_t values[] = {0,    15,   30,   60,   80,    120,   240,   400, 800,
                            1200, 2000, 3200, 5200, 8400, 14000, 20000, 0};
  for (int32_t step = 0; step <= 16; ++step)
    EXPECT_EQ(RiskLadderStepValue(step), values[step]) << step;
  // Steps outside the table are worth 0, as are step 0 and step 16.
  EXPECT_EQ(RiskLadderStepValue(-1), 0);
}

TEST_F(RiskLadderTest, EntryRefused) {
  struct Case {
    const char* why;
    void (*arrange)();
    int32_t win;
  };
  const Case cases[] = {
      {"win too large", [] {}, 20000},
      {"nothing pending", [] {}, 0},
      {"free games", [] { Game.GameMode = 1; }, 500},
      {"count-up running", [] { Game.CountUpRunning = 1; }, 500},
      {"big win", [] { Game.BigWinActive = 1; }, 500},
      {"not allowed", [] { SlotLadder.RiskLadder.RiskAllowed = 0; }, 500},
      {"ladder ended", [] { SlotLadder.RiskLadder.LadderEnded = 1; }, 500},
      {"spinning", [] { GameState = kStateSpinning; }, 500},
      {"paytable", [] { GameState = kStatePaytable; }, 500},
  };
  for (const Case& c : cases) {
    // Each arrange changes shared state, so set-up runs again; a leftover GameMode of 1 would
    // refuse the next case for the wrong reason.
    SetUp();
    c.arrange();
    Enter(c.win);
    EXPECT_EQ(SlotLadder.RiskLadder.LadderActive, 0) << c.why;
    // A refused entry must leave the win pending, or the player would lose it.
    EXPECT_EQ(Game.PendingWin, c.win) << c.why;
  }
}

TEST_F(RiskLadderTest, UpAndDownDrawsAndStop) {
  Enter(3300);  // step 12, 52.00
  // From step 12 these draws lead to 13, back to 12 and to 13 again, which is worth 8400 on
  // stopping.
  ScriptSecure({500, 501, kUp});
  GambleRiskLadder();
  EXPECT_EQ(SlotLadder.RiskLadder.HeldStep, 13) << "500 still climbs";
  GambleRiskLadder();
  EXPECT_EQ(SlotLadder.RiskLadder.HeldStep, 12) << "501 falls";
  GambleRiskLadder();
  EXPECT_EQ(SlotLadder.RiskLadder.HeldStep, 13);
  EXPECT_EQ(SlotLadder.RiskLadder.LitStep, 13);
  StopRiskOrCollect();
  EXPECT_EQ(SlotLadder.RiskLadder.LadderActive, 0);
  EXPECT_EQ(SlotLadder.RiskLadder.LadderEnded, 1);
  EXPECT_EQ(Game.PendingWin, 8400);
  EXPECT_EQ(Game.ShownWin, 8400);
  Enter(Game.PendingWin);
  EXPECT_EQ(SlotLadder.RiskLadder.LadderActive, 0) << "an ended ladder waits for the next start";
}

TEST_F(RiskLadderTest, LargeWinStartsOnALowerStepAndCanBeStoppedAtOnce) {
  Enter(6000);
  EXPECT_EQ(SlotLadder.RiskLadder.StartStep, 12);
  StopRiskOrCollect();
  // The 800 above the value of step 12 is given up by entering, even without a gamble.
  EXPECT_EQ(Game.PendingWin, 5200);
}

TEST_F(RiskLadderTest, TopPaysTwoHundredPoints) {
  Enter(15000);  // step 14
  ScriptSecure({kUp});
  // The climb to step 15 pays by itself; no stop is needed.
  GambleRiskLadder();
  EXPECT_EQ(SlotLadder.RiskLadder.LitStep, 15);
  EXPECT_EQ(SlotLadder.RiskLadder.HeldStep, 15);
  EXPECT_EQ(SlotLadder.RiskLadder.LadderActive, 0);
  EXPECT_EQ(SlotLadder.RiskLadder.LadderEnded, 1);
  EXPECT_EQ(Game.PendingWin, 20000);
  EXPECT_EQ(Game.ShownWin, 20000);
  EXPECT_EQ(SlotSpin.PointsNoticeSuppressed, 1);
}

TEST_F(RiskLadderTest, BottomLosesEverything) {
  Enter(15);  // step 1
  ScriptSecure({kDown});
  // A fall from step 1 reaches step 0, which ends the ladder with nothing to pay.
  GambleRiskLadder();
  EXPECT_EQ(SlotLadder.RiskLadder.HeldStep, 0);
  EXPECT_EQ(SlotLadder.RiskLadder.LitStep, 0);
  EXPECT_EQ(SlotLadder.RiskLadder.LadderActive, 0);
  EXPECT_EQ(SlotLadder.RiskLadder.LadderEnded, 1);
  EXPECT_EQ(Game.PendingWin, 0);
}

TEST_F(RiskLadderTest, ClockTicksEvery100msAndRunsOutAfterFiftyTicks) {
  Enter(15000);
  SetClock(now_);
  TickRiskLadder();  // starts timing
  Tick(99);
  EXPECT_EQ(SlotLadder.RiskLadder.GambleTimeLeft, 5000) << "99 ms is no tick yet";
  Tick(1);
  EXPECT_EQ(SlotLadder.RiskLadder.GambleTimeLeft, 4900);
  // Counts the tick just made, so the 5000 ms are used up at 50. The limit of 100 ends the loop
  // should the ladder never run out.
  int ticks = 1;
  while (SlotLadder.RiskLadder.LadderActive == 1 && ticks < 100) {
    Tick(0);  // the next tick is timed from the frame after a tick
    Tick(100);
    ++ticks;
  }
  EXPECT_EQ(ticks, 50);
  EXPECT_EQ(SlotLadder.RiskLadder.GambleTimeLeft, 0);
  EXPECT_EQ(SlotLadder.RiskLadder.LadderEnded, 1);
  EXPECT_EQ(SlotLadder.RiskLadder.HeldStep, 0);
  EXPECT_EQ(Game.PendingWin, 0) << "running out of time loses, even on a high step";
}

TEST_F(RiskLadderTest, HeldStepBlinksEverySecondTick) {
  Enter(3300);  // step 12
  std::vector<int32_t> lit;
  SetClock(now_);
  for (int i = 0; i < 4; ++i) {
    // Restarts the timing, since a tick is measured from the frame after the one before it.
    TickRiskLadder();
    Tick(100);
    lit.push_back(SlotLadder.RiskLadder.LitStep);
  }
  // The light changes on the second and fourth tick, between the held step and the one below it.
  EXPECT_EQ(lit, (std::vector<int32_t>{12, 11, 11, 12}));
}

TEST_F(RiskLadderTest, ClockWrapDoesNotStopTheTicks) {
  Enter(3300);
  now_ = 0xFFFFFFC0u;
  SetClock(now_);
  TickRiskLadder();
  // 0xFFFFFFC0 is 64 ms short of the wrap, so the clock now reads 36. Unsigned subtraction still
  // gives 100 ms elapsed.
  Tick(100);  // wraps past 0
  EXPECT_EQ(SlotLadder.RiskLadder.GambleTimeLeft, 4900);
}

// Builds a line won on its first three cells that has been neither shown nor added to the pending
// win.
PaylineRecord WinningLine(int32_t symbol, float weight) {
  PaylineRecord line;
  line.BorderGraphic = 78;
  line.WinSymbol = symbol;
  line.PayWeight = weight;
  line.WinUnshown = 1;
  line.WinAdded = 0;
  line.RunFlags[0] = line.RunFlags[1] = line.RunFlags[2] = 1;
  return line;
}

TEST_F(RiskLadderTest, LinePricedDuringTheGambleIsKeptWhenItEnds) {
  // Two lines won; the first is shown and gambled before the second shows.
  SlotLines.Paylines.InsertAfterCurrent(WinningLine(6, 1));  // 1 x bet
  SlotLines.Paylines.InsertAfterCurrent(WinningLine(0, 1));  // 1/2 x bet
  // The presentation begins at the current line, so the list goes back to the first one.
  SlotLines.Paylines.SetCurrent(0);
  SetClock(now_);
  testing::WinLinesFrame();
  ASSERT_EQ(Game.PendingWin, 10);
  // The win of 10 becomes step 1, worth 15, and PendingWin drops to 0.
  EnterRiskLadder();
  ASSERT_EQ(SlotLadder.RiskLadder.LadderActive, 1);
  SetClock(now_ + 1000);
  testing::WinLinesFrame();  // moves on
  testing::WinLinesFrame();  // shows and prices the second line: 5
  ASSERT_EQ(Game.PendingWin, 5);
  StopRiskOrCollect();
  // Stopping has to add to PendingWin; assigning the step's 15 would wipe out the 5 priced
  // meanwhile.
  EXPECT_EQ(Game.PendingWin, 5 + 15) << "the held step's value comes on top of the line";
}

TEST_F(RiskLadderTest, CollectWinPaysUnshownLinesAndCountsIntoThePoints) {
  SlotLines.Paylines.InsertAfterCurrent(WinningLine(6, 1));
  SlotLines.Paylines.InsertAfterCurrent(WinningLine(4, 4));  // 4 x 3 x 5 = 60
  // The first line counts as shown and its 10 is already pending, so collecting may add only the
  // second line's 60, for 70 in total.
  SlotLines.Paylines.Items()[0].WinUnshown = 0;
  SlotLines.Paylines.Items()[0].WinAdded = 1;
  Game.PendingWin = 10;
  Game.Points = 1000;
  Game.TotalWon = 7;
  Game.WinScore = 3;
  GameState = kStateIdleAfterStartUp;
  SetClock(now_);
  CollectWin();
  EXPECT_TRUE(SlotLines.Paylines.Empty());
  EXPECT_EQ(Game.PendingWin, 0);
  EXPECT_EQ(Game.WinScore, 0);
  EXPECT_EQ(Game.TotalWon, 7 + 70);
  EXPECT_EQ(GameState, kStateIdle);
  int32_t rest = -1;
  SetClock(now_ + 500);
  EXPECT_EQ(AdvanceCounterAnimations(rest), 1);
  // Half of the 70 has moved after 500 ms. The next clock step brings the total to 1001 ms, past
  // the end of the count.
  EXPECT_EQ(rest, 35);
  EXPECT_EQ(Game.Points, 1035);
  SetClock(now_ + 501);
  EXPECT_EQ(AdvanceCounterAnimations(rest), 0);
  EXPECT_EQ(Game.Points, 1070);
}

TEST_F(RiskLadderTest, CollectWinGoesToFunPointsInFunMode) {
  Game.FunMode = 1;
  Game.PendingWin = 200;
  Game.Points = 1000;
  Game.FunPoints = 0;
  SetClock(now_);
  CollectWin();
  SetClock(now_ + 2000);
  int32_t rest = 0;
  AdvanceCounterAnimations(rest);
  EXPECT_EQ(Game.FunPoints, 200);
  // Real points stay untouched, although the same count-up delivers the win.
  EXPECT_EQ(Game.Points, 1000);
}

TEST_F(RiskLadderTest, TakingDuringACountUpDoesNothing) {
  Game.PendingWin = 200;
  Game.CountUpRunning = 1;
  GameState = kStateIdleAfterStartUp;
  CollectWin();
  // Collecting now would change both the pending win and the state, so both are checked.
  EXPECT_EQ(Game.PendingWin, 200);
  EXPECT_EQ(GameState, kStateIdleAfterStartUp);
}

}  // namespace
}  // namespace zv
