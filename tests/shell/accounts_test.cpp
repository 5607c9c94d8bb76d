// The two accounts through the real start-up and frame loop: a win goes into
// the account whose stake paid for its spin, at the bet that spin was charged
// at, whatever the player presses or clicks meanwhile. Reels stop where the
// test has written the symbols it wants; keys and clicks are the player's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"
#include "shell/base/main_controls.h"
#include "shell/settings_window.h"
#include "slot/effects.h"
#include "slot/paylines.h"
#include "slot/prize_draw.h"
#include "slot/reels.h"
#include "slot/risk_ladder.h"
#include "slot/spin.h"
#include "slot/state.h"
#include "support/game_harness.h"

namespace zv {
namespace {

constexpr int32_t W = kWild;
constexpr int32_t S = kScatter;

// No line wins on it: the first three reels hold different symbols.
constexpr int32_t kNoWin[kCellCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4};

// Where the main controls sit on the screen (their centres).
struct ControlSpot {
  int32_t number;
  float x, y;
};
constexpr ControlSpot kSpots[] = {
    {1, 870, 700}, {4, 1010, 700}, {5, 225, 85},  {9, 610, 85},  {10, 125, 85},
    {11, 155, 700}, {12, 440, 85}, {13, 710, 700},
};
// Shown only with the high-score panel; the random player leaves them be.
constexpr ControlSpot kHighscoreSpots[] = {{6, 330, 85}, {7, 535, 515}};

bool Usable(int32_t control) {
  return GetControlDisabled(control) == 0 && GetControlState(control) == 0;
}

// The pay of a line by the paytable: K x weight half-bets (K 1 for symbols
// 0-3, 3 for 4-5, 2 for 6-9, 20 for scatter and wild); two scatters pay one
// bet; level 5 doubles.
int32_t LinePay(int32_t symbol, float weight, int32_t bet, int32_t level) {
  const int32_t k = symbol <= 3 ? 1 : symbol <= 5 ? 3 : symbol <= 9 ? 2 : 20;
  int32_t pay = weight < 0.5f ? bet : static_cast<int32_t>(weight) * k * (bet / 2);
  return level == 5 ? 2 * pay : pay;
}

int32_t RestInto(const int32_t& target) {
  int32_t rest = 0;
  for (const CounterAnimation& c : SlotEffects.CounterAnimations)
    if (c.Target == &target) rest += c.Rest;
  return rest;
}

class AccountsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetSecureRandomSource([this] { return NextSecure(); });
    plat::SetRandomSource([this] { return static_cast<int32_t>(Lcg(ordinary_) >> 17); });
    game.Start();
    plat::SetFramePace(0);  // the fake clock paces the passes
    plat::CloseScreen();    // the rules need no pixels; passes get cheap
    game.Frame();
  }
  void TearDown() override {
    plat::SetSecureRandomSource(nullptr);
    plat::SetRandomSource(nullptr);
  }
  // A new run of the program on the same files, as headless as the first.
  void RestartHeadless() {
    game.Restart();
    plat::SetFramePace(0);
    plat::CloseScreen();
  }

  static uint32_t Lcg(uint32_t& s) { return s = s * 1664525u + 1013904223u; }
  // Scripted values first; then 0 (every reel travels its shortest way) or,
  // once random, a fixed pseudo-random sequence.
  uint32_t NextSecure() {
    if (!secure_.empty()) {
      const uint32_t v = secure_.front();
      secure_.erase(secure_.begin());
      return v;
    }
    return randomSecure_ ? Lcg(secureState_) : 0;
  }

  // Writes the grid where the reels stop after a start whose travel draws
  // are all 0 (20 + 10 x reel symbols each).
  static void LandNext(const int32_t (&grid)[kCellCount]) {
    for (int r = 0; r < kReelCount; ++r) {
      ReelRecord probe = SlotReels.Reels[r];
      RebaseReelPosition(probe);
      const int32_t target = probe.RestPosition - (20 + 10 * r) * ReelPitch();
      for (int k = 0; k < kRowsVisible; ++k)
        SlotReels.Reels[r].Strip[StripIndexOfRow(TopStripRow(target) + k)] = grid[3 * r + k];
    }
  }

  void Press(int key, uint32_t ms = kPass) {
    game.KeyDown(key);
    game.Frame(ms);
    game.KeyUp(key);
    game.Frame(ms);
  }
  void ClickAt(float x, float y, uint32_t ms = kPass) {
    game.LeftButton(x, y, true);
    game.Frame(ms);
    game.LeftButton(x, y, false);
    game.Frame(ms);
  }
  static const ControlSpot& Spot(int32_t control) {
    for (const ControlSpot& s : kHighscoreSpots)
      if (s.number == control) return s;
    for (const ControlSpot& s : kSpots)
      if (s.number == control) return s;
    return kSpots[0];
  }
  void Click(int32_t control, uint32_t ms = kPass) {
    ClickAt(Spot(control).x, Spot(control).y, ms);
  }
  static float CellX(int32_t cell) {
    return static_cast<float>(GetReelCellPosition(cell, 1, -65535) - ReelWindowBox.OffsetX + 100);
  }
  static float CellY(int32_t cell) {
    return static_cast<float>(GetReelCellPosition(cell, -65535, 1) - ReelWindowBox.OffsetY + 100);
  }
  void Pick(int32_t cell) { ClickAt(CellX(cell), CellY(cell)); }

  void RunFor(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += kPass) game.Frame(kPass);
  }
  void RunUntilIdle() {
    for (int i = 0; i < 400 && GameState == 0; ++i) game.Frame(kPass);
    ASSERT_EQ(GameState, 1);
  }
  // Past the free games' feature animation, until the first line is priced.
  void RunUntilPending() {
    for (int i = 0; i < 100 && Game.PendingWin == 0; ++i) game.Frame(kPass);
    ASSERT_GT(Game.PendingWin, 0);
  }
  // Three 6s on the middle row win 0.10, which Return puts on step 1.
  void EnterTheLadderWithATenWin() {
    const int32_t grid[kCellCount] = {0, 6, 7, 1, 6, 8, 2, 6, 9, 3, 1, 1, 4, 2, 3};
    LandNext(grid);
    Press(plat::KeySpace);
    RunUntilIdle();
    RunFor(200);
    ASSERT_EQ(Game.PendingWin, 10);
    Press(plat::KeyReturn);
    ASSERT_EQ(SlotLadder.RiskLadder.LadderActive, 1);
  }

  static constexpr uint32_t kPass = 50;
  GameHarness game;
  std::vector<uint32_t> secure_;
  bool randomSecure_ = false;
  uint32_t secureState_ = 777;
  uint32_t ordinary_ = 4242;
};

TEST_F(AccountsTest, AFunModeWinIsPaidIntoTheFunPointsEvenWhenFunModeIsClickedOff) {
  Click(12);
  ASSERT_EQ(Game.FunMode, 1);
  ASSERT_EQ(GameState, 4);
  const int32_t points = Game.Points, funPoints = Game.FunPoints;
  // Three wilds on the top row of reels 0 to 2: line 0 pays four 9s (40),
  // line 6 three 1s (5) and line 8 three 7s (10) at bet 0.10.
  LandNext(kNoWin);
  Pick(0);
  Pick(3);
  Pick(6);
  ASSERT_EQ(GameState, 0) << "the third pick spins";
  EXPECT_EQ(Game.FunPoints, funPoints - 10);
  RunUntilIdle();
  game.Frame(kPass);
  ASSERT_TRUE(UnpaidLinesListed() || Game.PendingWin > 0);

  Click(12);
  EXPECT_EQ(Game.FunMode, 1) << "no switch while the win is outstanding";
  EXPECT_EQ(GetControlVariable(12, "State"), "1") << "the lamp shows the real option";
  RunFor(3000);  // every line shown
  EXPECT_EQ(Game.PendingWin, 55);
  Press(plat::KeySpace);
  RunFor(1100);
  EXPECT_EQ(Game.Points, points);
  EXPECT_EQ(Game.FunPoints, funPoints - 10 + 55);

  Click(12);
  EXPECT_EQ(Game.FunMode, 0) << "switching works once the win is taken";
}

TEST_F(AccountsTest, AWinIsPricedAtTheBetItsSpinWasChargedAt) {
  // Top row five 0s (100), middle row three 6s (10), bottom row four 7s
  // (40): 150 at bet 0.10, shown one line a second.
  const int32_t grid[kCellCount] = {0, 6, 7, 0, 6, 7, 0, 6, 7, 0, 1, 7, 0, 2, 3};
  LandNext(grid);
  Press(plat::KeySpace);
  const int32_t points = Game.Points;
  RunUntilIdle();
  game.Frame(kPass);
  for (int i = 0; i < 14; ++i) Press(plat::KeyUp);
  Click(13);
  Press(plat::KeyDown);
  EXPECT_EQ(Game.BetLevel, 1);
  EXPECT_EQ(Game.Bet, 10);
  RunFor(3000);
  EXPECT_EQ(Game.PendingWin, 150);
  Press(plat::KeySpace);
  RunFor(1100);
  EXPECT_EQ(Game.Points, points + 150);

  Press(plat::KeyUp);
  EXPECT_EQ(Game.BetLevel, 2) << "the bet moves again once the win is taken";
}

TEST_F(AccountsTest, FunModeFreeGamesWithFewerFreeCellsThanPicksStillEnd) {
  Click(12);
  ASSERT_EQ(GameState, 4);
  const int32_t points = Game.Points;
  // Three scatters off every line; the picks go to the last reel.
  const int32_t award[kCellCount] = {S, 1, 2, 3, 4, S, 6, S, 8, 9, 0, 1, 2, 3, 4};
  LandNext(award);
  Pick(12);
  Pick(13);
  Pick(14);
  RunUntilIdle();
  ASSERT_EQ(Game.GameMode, 1);
  ASSERT_EQ(Game.FreeGamesAwarded, 10);
  RunUntilPending();
  Press(plat::KeySpace);

  // The first free game lands wilds on all but the two bottom cells of the
  // last reel; they stick, and the next game has two cells left to pick.
  const int32_t wilds[kCellCount] = {0, 1, 2, W, W, W, W, W, W, W, W, W, W, 3, 4};
  LandNext(wilds);
  Press(plat::KeySpace);
  ASSERT_EQ(GameState, 4);
  Pick(0);
  Pick(1);
  Pick(2);
  RunUntilIdle();
  RunUntilPending();
  Press(plat::KeySpace);

  Press(plat::KeySpace);
  ASSERT_EQ(GameState, 4);
  Pick(13);
  Pick(14);
  EXPECT_EQ(GameState, 0) << "two picks were all the grid could take";
  RunUntilIdle();
  while (Game.GameMode == 1 && Game.FreeGamesPlayed < 12) {
    RunUntilPending();
    Press(plat::KeySpace);
    if (Game.FreeGamesPlayed == Game.FreeGamesAwarded) break;
    Press(plat::KeySpace);
    ASSERT_EQ(GameState, 0) << "no cell left to pick: the free game spins at once";
    RunUntilIdle();
  }
  RunFor(1100);
  EXPECT_EQ(Game.GameMode, 2) << "the free games ended";
  EXPECT_EQ(Game.FreeGamesPlayed, 0);
  EXPECT_EQ(Game.Points, points) << "fun-mode free games pay the fun points";
}

TEST_F(AccountsTest, APendingWinKeepsTheDaysPrizeDraw) {
  const int32_t grid[kCellCount] = {0, 6, 7, 0, 6, 7, 0, 6, 7, 0, 1, 7, 0, 2, 3};
  LandNext(grid);
  Press(plat::KeySpace);
  RunUntilIdle();
  game.Frame(kPass);
  EXPECT_EQ(GetControlDisabled(kMinigameControl), 1) << "no draw over a pending win";
  Click(kMinigameControl);
  EXPECT_EQ(GameState, 1);
  EXPECT_EQ(Game.DrawAvailable, 1);
  RunFor(3000);
  Press(plat::KeySpace);
  EXPECT_EQ(Game.PendingWin, 0);
  EXPECT_EQ(GetControlDisabled(kMinigameControl), 0) << "usable again after the take";
  EXPECT_EQ(Game.DrawAvailable, 1);

  RunFor(1100);
  const int32_t points = Game.Points;
  Click(kMinigameControl);
  ASSERT_EQ(GameState, 10);
  EXPECT_EQ(Game.DrawAvailable, 0);
  EXPECT_EQ(plat::GetSoundStatus(kDrawMusic, SlotSpin.MusicChannel), 1);
  secure_ = {7};
  Click(1);
  ASSERT_EQ(GameState, 11);
  for (int i = 0; i < 1000 && GameState == 11; ++i) game.Frame(kPass);
  ASSERT_EQ(GameState, 12);
  EXPECT_EQ(Game.PendingWin, 700);
  // Taken by Space, then left by the Spin control: the music ends with it.
  const int32_t drawChannel = SlotSpin.MusicChannel;
  Press(plat::KeySpace);
  RunFor(1100);
  EXPECT_EQ(Game.Points, points + 700);
  Click(1);
  EXPECT_NE(GameState, 12);
  EXPECT_NE(plat::GetSoundStatus(kDrawMusic, drawChannel), 1);

  // The spent draw's control stays shown, but not over the paytable page,
  // where pressing it would leave Back disabled with everything else.
  RunUntilIdle();
  RunFor(3000);
  if (Game.PendingWin > 0) Press(plat::KeySpace);
  RunFor(1100);
  Click(10);
  ASSERT_EQ(GameState, 6);
  EXPECT_EQ(GetControlState(kMinigameControl), 1);
  Click(11);
  EXPECT_EQ(GameState, 1);
}

TEST_F(AccountsTest, AStartThatEndsTheShowcaseChargesTenLines) {
  ASSERT_EQ(ShowcaseActive, 1) << "the start-up showcase still counts the lines";
  ASSERT_LT(Game.Lines, 10);
  const int32_t points = Game.Points, totalBet = Game.TotalBet;
  game.KeyDown(plat::KeySpace);
  game.Frame(16);
  game.KeyUp(plat::KeySpace);
  game.Frame(16);
  EXPECT_EQ(GameState, 0);
  EXPECT_EQ(Game.Points, points - 10);
  EXPECT_EQ(Game.TotalBet, totalBet + 10);
  EXPECT_EQ(Game.Lines, 10);
}

TEST_F(AccountsTest, AfterAGambleControlOneFollowsWhatIsLeft) {
  struct Case {
    const char* how;
    uint32_t draw;  // the gamble's draw: 0 climbs, 1000 falls
    bool stop;      // stopped with Space after one climb
    bool timeOut;
    const char* caption;
    int32_t gambleState;  // 0 shown, 1 hidden
  } cases[] = {
      {"lost", 1000, false, false, "Spin", 1},
      {"timed out", 0, false, true, "Spin", 1},
      {"stopped", 0, true, false, "Take", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_NO_FATAL_FAILURE(EnterTheLadderWithATenWin());
    if (c.timeOut) {
      RunFor(8000);
    } else {
      secure_ = {c.draw};
      Press(plat::KeyReturn);
      if (c.stop) Press(plat::KeySpace);
    }
    ASSERT_EQ(SlotLadder.RiskLadder.LadderActive, 0);
    EXPECT_EQ(GetControlVariable(1, "Text"), c.caption);
    EXPECT_EQ(GetControlState(4), c.gambleState);
    if (Game.PendingWin > 0) Press(plat::KeySpace);
    RunFor(1100);
    const int32_t points = Game.Points;
    LandNext(kNoWin);
    Click(1);  // with nothing left this is a paid spin, as its caption says
    EXPECT_EQ(GameState, 0);
    EXPECT_EQ(Game.Points, points - 10);
    RunUntilIdle();
  }
}

TEST_F(AccountsTest, TheBigWinFigureEndsEqualToThePendingWin) {
  // Wilds on the first three reels win every line, far past the big win's
  // score; two scatters put their line first, so the big win starts at the
  // last line with two lines still to be shown during it.
  const int32_t grid[kCellCount] = {W, W, W, W, W, W, W, W, W, S, 6, 7, 1, S, 8};
  LandNext(grid);
  Press(plat::KeySpace);
  RunUntilIdle();
  int32_t pendingAtStart = -1, figure = -1;
  for (int i = 0; i < 1000; ++i) {
    game.Frame(kPass);
    if (Game.BigWinActive == 1 && pendingAtStart < 0) pendingAtStart = Game.PendingWin;
    if (Game.BigWinActive == 1) figure = Game.BigWinAmount;
    if (Game.BigWinActive == 0 && figure >= 0) break;
  }
  ASSERT_GE(figure, 0) << "a big win ran";
  EXPECT_GT(Game.PendingWin, pendingAtStart) << "lines were priced while it ran";
  EXPECT_EQ(figure, Game.PendingWin);
  EXPECT_EQ(Game.ShownWin, Game.PendingWin);
}

// Extra Wild stakes the bet it goes with: a click while the start-up
// showcase still counts the lines sets a stake that follows the bet to ten
// lines, whether the showcase ends by itself or by the start.
TEST_F(AccountsTest, ExtraWildStakesTheBetItGoesWith) {
  struct Case {
    const char* how;
    int ups;  // Up presses before the click: 0 is bet 0.10, 11 is 1.40
    bool duringShowcase;
    bool startEndsShowcase;  // else the showcase runs out before the spin
  } cases[] = {
      {"0.10, clicked during the showcase, started by Space", 0, true, true},
      {"1.40, clicked during the showcase, started by Space", 11, true, true},
      {"0.10, clicked during the showcase, which runs out", 0, true, false},
      {"1.40, clicked during the showcase, which runs out", 11, true, false},
      {"1.40, clicked after the showcase", 11, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    RestartHeadless();
    game.Frame(1);
    Game.Points = 10000;  // the saved points of the last case would run low
    // Short passes: the showcase moves one line per 100 ms.
    for (int i = 0; i < c.ups; ++i) Press(plat::KeyUp, 1);
    if (!c.duringShowcase) RunFor(1500);
    ASSERT_EQ(ShowcaseActive == 1, c.duringShowcase);
    if (c.duringShowcase) {
      ASSERT_LT(Game.Lines, 10);
    }
    Click(kExtraWildControl, 1);
    ASSERT_EQ(Game.ExtraWild, 1);
    if (!c.startEndsShowcase) RunFor(1500);
    const int32_t bet = 10 * (c.ups == 0 ? 1 : 14);  // ten lines at the level
    for (int spin = 0; spin < 2; ++spin) {
      SCOPED_TRACE(spin);
      const int32_t before = Game.Points + RestInto(Game.Points);
      LandNext(kNoWin);
      Press(plat::KeySpace, 1);
      ASSERT_EQ(GameState, 0);
      EXPECT_EQ(before - Game.Points - RestInto(Game.Points), 2 * bet);
      RunUntilIdle();
      RunFor(200);
    }
  }
}

// A win counted into the account that staked its spin, through the settings
// window's OK with fun mode switched: the other account stays as it was, and
// only the next start plays in the new mode.
TEST_F(AccountsTest, TheSettingsWindowsOkBanksIntoTheModeTheRunPlayedIn) {
  for (const int32_t funMode : {1, 0}) {
    SCOPED_TRACE(funMode ? "a fun win, fun mode unticked" : "a real win, fun mode ticked");
    RestartHeadless();
    game.Frame();
    ASSERT_EQ(Game.FunMode, 0);
    const int32_t points = Game.Points, funPoints = Game.FunPoints;
    int32_t win = 0;
    if (funMode == 1) {
      Click(kFunModeControl);
      LandNext(kNoWin);
      Pick(0);  // wilds on the top row of reels 0 to 2: 40 + 5 + 10
      Pick(3);
      Pick(6);
      win = 55;
    } else {
      // Five 0s, three 6s, four 7s: 100 + 10 + 40.
      const int32_t grid[kCellCount] = {0, 6, 7, 0, 6, 7, 0, 6, 7, 0, 1, 7, 0, 2, 3};
      LandNext(grid);
      Press(plat::KeySpace);
      win = 150;
    }
    RunUntilIdle();
    RunFor(1200);  // part of it priced, part still listed
    ASSERT_TRUE(Game.PendingWin > 0 || UnpaidLinesListed());

    plat::PushTestEvent(plat::EventMenu, 0, 3, 3);
    ASSERT_TRUE(game.Frame());
    game.ClickInWindow(kSettingsWindow, 20, 182);  // "Fun Modus"
    ASSERT_TRUE(game.Frame());
    game.ClickInWindow(kSettingsWindow, 165, 180);  // OK
    EXPECT_LE(game.FramesUntilEnd(10), 5);
    EXPECT_EQ(Game.FunMode, funMode) << "the ending run keeps its mode";

    game.Restart();
    EXPECT_EQ(Game.FunMode, 1 - funMode) << "the next start plays in the ticked mode";
    EXPECT_EQ(Game.Points, funMode ? points : points - 10 + win);
    EXPECT_EQ(Game.FunPoints, funMode ? funPoints - 10 + win : funPoints);
  }
}

// The 10.00 top-up is for a player who is low, counted with what is still
// counting in: a quick start after a take sees the whole balance.
TEST_F(AccountsTest, TheTopUpCountsTheWinStillCountingIn) {
  // Three 6s (2.00) or four 6s (8.00) on the middle row at bet 2.00.
  const int32_t three[kCellCount] = {0, 6, 7, 1, 6, 8, 2, 6, 9, 3, 1, 1, 4, 2, 3};
  const int32_t four[kCellCount] = {0, 6, 7, 1, 6, 8, 2, 6, 9, 3, 6, 1, 4, 2, 3};
  struct Case {
    const char* how;
    int32_t points;  // before the first spin
    const int32_t (*grid)[kCellCount];
    bool byControl;  // Take, then Spin 0.3 s later; else Space twice
    int32_t after;   // after both spins of 2.00 and every count
  } cases[] = {
      {"Take, then Spin 0.3 s later", 430, &three, true, 430 - 200 + 200 - 200},
      {"Space twice", 430, &four, false, 430 - 200 + 800 - 200},
      {"low after the charge: topped up once", 400, &kNoWin, false, 400 - 200 + 1000 - 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    RestartHeadless();
    game.Frame();
    Game.Points = c.points;
    for (int i = 0; i < 14; ++i) Press(plat::KeyUp);
    ASSERT_EQ(Game.Bet, 200);
    LandNext(*c.grid);
    Press(plat::KeySpace);
    RunUntilIdle();
    RunFor(3000);
    RunFor(1100);  // a top-up of this spin is in
    LandNext(kNoWin);
    if (Game.PendingWin > 0 && c.byControl) {
      Click(kSpinControl);
      RunFor(300);
      Click(kSpinControl);
    } else {
      if (Game.PendingWin > 0) Press(plat::KeySpace);
      Press(plat::KeySpace);
    }
    ASSERT_EQ(GameState, 0) << "the second spin started";
    RunUntilIdle();
    RunFor(1100);
    EXPECT_EQ(Game.Points, c.after);
  }
}

// The spin that the third fun-mode pick starts takes the controls as a Spin
// press does: Extra Wild clicked while the reels turn changes neither the
// spin's pay nor its stake.
TEST_F(AccountsTest, ExtraWildClickedDuringAFunSpinChangesNothing) {
  // The picks make the top row W W W S 2: a scatter that would substitute
  // with Extra Wild.
  const int32_t grid[kCellCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, S, 0, 1, 2, 3, 4};
  int32_t unclicked = -1;
  for (const bool click : {false, true}) {
    SCOPED_TRACE(click ? "clicked" : "not clicked");
    RestartHeadless();
    game.Frame();
    // The picking begins by the Fun Mode control (the last case's run saved
    // fun mode on): a start press would take the controls itself.
    if (Game.FunMode == 1) Click(kFunModeControl);
    Click(kFunModeControl);
    ASSERT_EQ(GameState, 4);
    const int32_t funPoints = Game.FunPoints;
    LandNext(grid);
    Pick(0);
    Pick(3);
    Pick(6);
    ASSERT_EQ(GameState, 0);
    if (click) {
      EXPECT_EQ(GetControlDisabled(kExtraWildControl), 1) << "taken with the spin";
      Click(kExtraWildControl);
      EXPECT_EQ(Game.ExtraWild, 0);
    }
    RunUntilIdle();
    RunFor(3000);
    EXPECT_EQ(Game.FunPoints, funPoints - 10) << "the bet alone";
    if (!click) unclicked = Game.PendingWin;
    else EXPECT_EQ(Game.PendingWin, unclicked);
  }
  // The top row is a run of four scatters (4 x 20 x 0.05), lines 6 and 8
  // three 1s and three 7s; with Extra Wild it would be five 2s (1.00).
  EXPECT_EQ(unclicked, 400 + 5 + 10);
}

// Whatever the run won is in the statistics at the next start, however the
// player ends it: a spin still turning is settled as its end would settle
// it, and lines held back unpriced are priced as a take prices them.
TEST_F(AccountsTest, AQuitBanksWhatTheRunWon) {
  // Three scatters off every line: 10 x bet and ten free games.
  const int32_t award[kCellCount] = {S, 1, 2, 3, 4, S, 6, S, 8, 9, 0, 1, 2, 3, 4};
  const int32_t lines[kCellCount] = {0, 6, 7, 0, 6, 7, 0, 6, 7, 0, 1, 7, 0, 2, 3};
  enum class End { EscapeIdle, EscapeFromPaytable, EscapeSpinning, CloseSpinning };
  struct Case {
    const char* how;
    const int32_t (*grid)[kCellCount];
    End end;
    int32_t win;
  } cases[] = {
      {"Escape in the second after a 3-scatter award", &award, End::EscapeIdle, 100},
      {"Escape from the paytable opened in that second", &award, End::EscapeFromPaytable, 100},
      {"Escape while the reels turn", &lines, End::EscapeSpinning, 150},
      {"Escape while the reels of an award turn", &award, End::EscapeSpinning, 100},
      {"the main window closed while the reels turn", &lines, End::CloseSpinning, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    RestartHeadless();
    game.Frame();
    const int32_t points = Game.Points, funPoints = Game.FunPoints;
    const int32_t totalBet = Game.TotalBet, totalWon = Game.TotalWon;
    LandNext(*c.grid);
    Press(plat::KeySpace);
    ASSERT_EQ(GameState, 0);
    if (c.end == End::EscapeSpinning || c.end == End::CloseSpinning) {
      RunFor(1500);  // the first reels have stopped
      ASSERT_EQ(GameState, 0);
    } else {
      RunUntilIdle();
      ASSERT_EQ(Game.PendingWin, 0) << "the award holds its lines unpriced";
      if (c.end == End::EscapeFromPaytable) {
        Click(kPaytableControl);
        ASSERT_EQ(GameState, 6);
      }
    }
    if (c.end == End::CloseSpinning) {
      plat::PushTestEvent(plat::EventClose, 0, 0, 0);
    } else {
      game.KeyDown(plat::KeyEscape);
      ASSERT_TRUE(game.Frame());
      game.KeyUp(plat::KeyEscape);
    }
    EXPECT_FALSE(game.Frame()) << "the loop ends";

    game.Restart();
    EXPECT_EQ(Game.Points, points - 10 + c.win);
    EXPECT_EQ(Game.FunPoints, funPoints);
    EXPECT_EQ(Game.TotalBet, totalBet + 10);
    EXPECT_EQ(Game.TotalWon, totalWon + c.win);
  }
}

// One key press, one action: the Return that confirms the high-score name
// (here refused for its length) does not also move the ladder.
TEST_F(AccountsTest, AReturnThatConfirmsTheNameMovesNoStep) {
  ASSERT_NO_FATAL_FAILURE(EnterTheLadderWithATenWin());
  ASSERT_EQ(SlotLadder.RiskLadder.HeldStep, 1);

  Game.NetworkAvailable = 0;  // the list stays closed; Return and Quit show
  Click(kHighscoreControl);
  Click(kReturnControl);
  ASSERT_EQ(Game.HighscoreNameEntry, 1);
  Game.NickName = "Tom";  // too short: the entry stays open
  game.boxes.clear();
  secure_ = {0, 0};  // a gamble would climb
  Press(plat::KeyReturn);
  ASSERT_EQ(game.boxes.size(), 1u) << "the name was judged";
  EXPECT_EQ(SlotLadder.RiskLadder.LadderActive, 1);
  EXPECT_EQ(SlotLadder.RiskLadder.HeldStep, 1);
  Press(plat::KeySpace);
  EXPECT_EQ(Game.PendingWin, 15) << "stopped on step 1";
}

// Additions to the accounts and the totals stop at the int32 limits.
TEST_F(AccountsTest, AmountsStopAtTheInt32Limits) {
  const int32_t lines[kCellCount] = {0, 6, 7, 0, 6, 7, 0, 6, 7, 0, 1, 7, 0, 2, 3};  // 1.50
  struct Case {
    const char* what;
    int32_t GameRecord::*field;
    int32_t start;  // before the spin
    bool fun;
    bool atCharge;  // else once the win is taken and counted in
    int32_t end;
  } cases[] = {
      {"points past the top by a take", &GameRecord::Points, INT32_MAX - 100, false, false,
       INT32_MAX},
      {"total won past the top", &GameRecord::TotalWon, INT32_MAX - 100, false, false, INT32_MAX},
      {"total bet past the top", &GameRecord::TotalBet, INT32_MAX - 5, false, true, INT32_MAX},
      {"fun points past the bottom by a charge", &GameRecord::FunPoints, INT32_MIN + 5, true, true,
       INT32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fun != (Game.FunMode == 1)) Click(kFunModeControl);
    Game.*c.field = c.start;
    LandNext(lines);
    if (c.fun) {
      Pick(9);
      Pick(10);
      Pick(11);
    } else {
      Press(plat::KeySpace);
    }
    ASSERT_EQ(GameState, 0);
    if (c.atCharge) {
      EXPECT_EQ(Game.*c.field, c.end);
    }
    RunUntilIdle();
    RunFor(3000);
    Press(plat::KeySpace);
    RunFor(1100);
    if (!c.atCharge) {
      EXPECT_EQ(Game.*c.field, c.end);
    }
  }
}

// The sanitizer build runs its passes many times slower: it plays less.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLedgerPasses = 3000;
#else
constexpr int kLedgerPasses = 10000;
#endif

// Many thousands of passes of random keys and clicks over reels that stop on
// random symbols rich in wilds and scatters. After every pass each account
// has moved only as a paid charge, the top-up, or a win taken into the
// account that staked its spin explains; an outstanding win keeps its
// spin's bet; and no state holds every control unusable for long.
TEST_F(AccountsTest, LedgerOfRandomPlay) {
  randomSecure_ = true;
  uint32_t rng = 99;
  auto roll = [&](uint32_t n) { return (Lcg(rng) >> 8) % n; };
  auto fillStrips = [&] {
    for (auto& reel : SlotReels.Reels) {
      for (int p = 0; p < kStripLength; ++p) {
        const uint32_t x = roll(100);
        int32_t s = x < 10 ? W : x < 22 ? S : static_cast<int32_t>(roll(10));
        // A reel never shows two scatters at once.
        if (s == S && p >= 2 && (reel.Strip[p - 1] == S || reel.Strip[p - 2] == S)) s = 0;
        reel.Strip[p] = s;
      }
    }
  };
  fillStrips();
  Game.Points = 20000;  // room for the bet keys to matter

  struct Snapshot {
    int32_t real, fun, pending, totalBet, stake, funMode, gameMode, level, state, ladder, ended;
    std::vector<PaylineRecord> lines;
  };
  auto snap = [] {
    return Snapshot{Game.Points + RestInto(Game.Points), Game.FunPoints + RestInto(Game.FunPoints),
                    Game.PendingWin, Game.TotalBet, Game.ExtraWildStake, Game.FunMode,
                    Game.GameMode, Game.Level, GameState, SlotLadder.RiskLadder.LadderActive,
                    SlotLadder.RiskLadder.LadderEnded, SlotLines.Paylines.Items()};
  };

  const int keys[] = {plat::KeySpace, plat::KeyReturn, plat::KeyUp, plat::KeyDown};
  int32_t spinBet = Game.Bet, owner = Game.FunMode;
  bool mouseDown = false;
  int32_t stuckState = -1;
  uint32_t stuckSince = game.now;
  int spins = 0, takes = 0, freeGames = 0, gambles = 0, draws = 0, funTakes = 0;

  for (int frame = 0; frame < kLedgerPasses; ++frame) {
    SCOPED_TRACE("pass " + std::to_string(frame));
    // Input: each key goes down or up now and then (it acts on release);
    // the mouse clicks a control or, while wilds are placed, a cell.
    // While the draw runs the player watches: a press would give it up.
    const bool watching = GameState == 11;
    for (int key : keys) {
      if (!watching && roll(100) < 6) game.KeyDown(key);
      else if (watching || roll(100) < 40) game.KeyUp(key);
    }
    if (mouseDown) {
      game.LeftButton(plat::ScreenMouseX(), plat::ScreenMouseY(), false);
      mouseDown = false;
    } else if (!watching && roll(100) < 12) {
      if (GameState == 4) {
        const int32_t cell = static_cast<int32_t>(roll(kCellCount));
        game.LeftButton(CellX(cell), CellY(cell), true);
      } else {
        const ControlSpot& s = kSpots[roll(sizeof kSpots / sizeof kSpots[0])];
        game.LeftButton(s.x, s.y, true);
      }
      mouseDown = true;
    }
    if ((GameState == 1 || GameState == 2) && roll(100) < 3) fillStrips();

    const Snapshot a = snap();
    game.Frame(static_cast<uint32_t>(20 + roll(130)));
    const Snapshot b = snap();

    const int32_t lastBet = spinBet;
    const int32_t lastOwner = owner;
    int32_t realMoves = 0, funMoves = 0;
    const int32_t bet = b.totalBet - a.totalBet;
    const bool charged = bet > 0;
    if (charged) {
      ++spins;
      if (a.gameMode == 1) ++freeGames;
      spinBet = bet;
      owner = b.funMode;
      if (a.gameMode == 2) (owner == 1 ? funMoves : realMoves) -= bet + a.stake;
    }
    if (a.state == 11 && b.state == 12) {
      ++draws;
      owner = b.funMode;  // a prize goes where the mode says when it is taken
    }

    // What the unpaid lines of the last pass are worth at their spin's bet.
    int32_t owedBefore = 0;
    for (const PaylineRecord& l : a.lines)
      if (l.WinAdded == 0) owedBefore += LinePay(l.WinSymbol, l.PayWeight, lastBet, a.level);

    // A gamble may also start and end within one pass (Return, then Gamble).
    const bool gambleMoved = a.ladder == 1 || b.ladder == 1 || (a.ended == 0 && b.ended == 1);
    if (b.ladder == 1 && a.ladder == 0) ++gambles;
    const bool took = (a.pending > 0 || owedBefore > 0) && b.pending == 0 && b.lines.empty() &&
                      !gambleMoved && a.state != 11;
    const bool carried = charged && b.pending > 0;  // priced by the start's clear
    if (took && !carried) {
      ++takes;
      if (lastOwner == 1) ++funTakes;
      (lastOwner == 1 ? funMoves : realMoves) += a.pending + owedBefore;
    } else if (!gambleMoved && !(a.state == 11 && b.state == 12)) {
      // Pending grows only by lines priced at their spin's bet.
      int32_t priced = 0;
      for (size_t i = 0; i < a.lines.size(); ++i) {
        if (a.lines[i].WinAdded != 0) continue;
        const bool stillOwed = i < b.lines.size() && b.lines[i].WinAdded == 0 &&
                               b.lines[i].PaylineIndex == a.lines[i].PaylineIndex;
        if (!stillOwed)
          priced += LinePay(a.lines[i].WinSymbol, a.lines[i].PayWeight, lastBet, a.level);
      }
      ASSERT_EQ(b.pending - a.pending, priced)
          << "pending win grew by other than its lines; states " << a.state << "->" << b.state
          << " lines " << a.lines.size() << "->" << b.lines.size() << " owed " << owedBefore
          << " real " << b.real - a.real << " fun " << b.fun - a.fun << " ladder " << a.ladder << b.ladder << " bigwin " << Game.BigWinActive;
    }

    const int32_t realLeft = b.real - a.real - realMoves;
    ASSERT_TRUE(realLeft == 0 || (charged && a.gameMode == 2 && realLeft == 1000))
        << "points moved by " << b.real - a.real << ", explained " << realMoves;
    ASSERT_EQ(b.fun - a.fun, funMoves) << "fun points";
    if (a.gameMode == 1 && b.gameMode == 1) {
      ASSERT_EQ(a.funMode, b.funMode);
    }

    // The bet of an outstanding win or a turning spin is its spin's.
    if (GameState == 0 || UnpaidLinesListed() || (Game.PendingWin > 0 && GameState < 10)) {
      ASSERT_EQ(Game.Bet, spinBet) << "state " << GameState;
    }

    bool anyUsable = false;
    for (const ControlSpot& s : kSpots) anyUsable = anyUsable || Usable(s.number);
    if (anyUsable || GameState != stuckState) {
      stuckState = anyUsable ? -1 : GameState;
      stuckSince = game.now;
    }
    // The longest wait: a spin with its respin, or the draw's slow passes.
    ASSERT_LT(game.now - stuckSince, 60000u) << "state " << GameState << " with no usable control";
    if (Game.Points < 2000) Game.Points += 20000;  // keep playing; not a move of the game
  }
  RecordProperty("spins", spins);
  EXPECT_GT(spins, 20);
  EXPECT_GT(takes, 5);
  EXPECT_GT(funTakes, 0);
  EXPECT_GT(freeGames, 0);
  EXPECT_GT(gambles, 0);
  EXPECT_EQ(draws, 1);
}

// The ledger's own rules, written from the paytable and the game's rules
// rather than read from the game: what a spin on a grid pays, and the
// risk ladder's steps.
namespace rules {

// The first cells of a line form a run of s when each holds s or a wild
// (11, or the scatter with Extra Wild); the longest run of 3 to 5 counts.
int32_t Run(const int32_t* cells, bool extraWild) {
  auto wild = [&](int32_t v) { return v == W || (extraWild && v == S); };
  int32_t best = 0;
  for (int32_t s = 0; s <= 11; ++s)
    for (int32_t length = 3; length <= 5; ++length) {
      bool all = true;
      for (int32_t i = 0; i < length; ++i) all = all && (cells[i] == s || wild(cells[i]));
      if (all) best = std::max(best, length);
    }
  return best;
}

int32_t Factor(int32_t symbol) {
  return symbol <= 3 ? 1 : symbol <= 5 ? 3 : symbol <= 9 ? 2 : 20;
}

// A run of 3, 4 or 5 is worth 1, 4 or 20 half-bets times the symbol's factor.
int32_t RunWeight(int32_t run) { return run == 3 ? 1 : run == 4 ? 4 : 20; }

struct Spin {
  int32_t bet = 0, level = 1, extraWild = 0, gameMode = 2, fun = 0;
  int32_t flags[kCellCount] = {};  // wilds placed or stuck when it started
};

// The spin's whole pay on `visible` (before any wild), after the level's
// feature; `featureCell` is the random wild of level 3 (-1 for none).
int32_t Pay(const Spin& spin, const int32_t (&visible)[kCellCount], int32_t featureCell) {
  int32_t g[kCellCount], fl[kCellCount];
  std::copy(std::begin(visible), std::end(visible), g);
  std::copy(std::begin(spin.flags), std::end(spin.flags), fl);
  int32_t scatters = 0;
  for (int c = 0; c < kCellCount; ++c) scatters += g[c] == S && fl[c] == 0;
  auto makeWild = [&](int32_t c) {
    if (g[c] == S && fl[c] == 0) --scatters;
    g[c] = W;
    fl[c] = 1;
  };
  if (spin.level == 3 && featureCell >= 0) makeWild(featureCell);
  if (spin.level >= 4) {
    for (int c = 0; c < kCellCount; ++c) {
      if (g[c] != W) continue;
      const int32_t top = c - c % 3;
      for (int k = 0; k < 3; ++k)
        if (top + k != c) makeWild(top + k);
    }
  }
  if (spin.fun == 1 || spin.gameMode == 1)
    for (int c = 0; c < kCellCount; ++c)
      if (fl[c] == 1) g[c] = W;

  const int32_t half = spin.bet / 2;
  int32_t pay = 0;
  for (const auto& line : kPaylineCells) {
    int32_t cells[5];
    for (int p = 0; p < 5; ++p) cells[p] = g[line[p]];
    const int32_t run = Run(cells, spin.extraWild == 1);
    if (run < 3) continue;
    int32_t symbol = cells[run - 1];
    for (int p = 0; p < run; ++p) {
      if (cells[p] == W || (spin.extraWild == 1 && cells[p] == S)) continue;
      symbol = cells[p];
      break;
    }
    pay += RunWeight(run) * Factor(symbol) * half;
  }
  int32_t levelAfter = spin.level;
  if (scatters == 2) {
    pay += spin.bet;
    if (spin.gameMode == 2) levelAfter = std::min(spin.level + 1, 5);
  } else if (scatters >= 3) {
    pay += RunWeight(std::min(scatters, 5)) * 20 * half;
    levelAfter = 1;
  }
  // Lines are priced when shown, so a rise to level 5 doubles this spin.
  return levelAfter == 5 ? 2 * pay : pay;
}

// Every pay the spin may bring: level 3 turns no cell or any one cell wild.
std::vector<int32_t> Pays(const Spin& spin, const int32_t (&visible)[kCellCount]) {
  std::vector<int32_t> pays{Pay(spin, visible, -1)};
  if (spin.level == 3)
    for (int32_t c = 0; c < kCellCount; ++c) pays.push_back(Pay(spin, visible, c));
  return pays;
}

constexpr int32_t kStepValue[16] = {0,    15,   30,   60,   80,    120,   240,   400,
                                    800,  1200, 2000, 3200, 5200, 8400, 14000, 20000};
int32_t StartStep(int32_t win) {
  constexpr int32_t upTo[14] = {15, 30, 60, 80, 120, 240, 400, 800, 1200, 2000, 3200, 8400, 14000, 19999};
  for (int32_t i = 0; i < 14; ++i)
    if (win <= upTo[i]) return i + 1;
  return 0;
}

}  // namespace rules

// The symbols the reels the test scripted show where they stand.
void VisibleGrid(int32_t (&grid)[kCellCount]) {
  for (int r = 0; r < kReelCount; ++r)
    for (int k = 0; k < kRowsVisible; ++k)
      grid[3 * r + k] = VisibleSymbol(SlotReels.Reels[r], SlotReels.Reels[r].Position, k);
}

std::string Describe(const rules::Spin& spin, const int32_t (&grid)[kCellCount]) {
  std::string d = "spin at bet " + std::to_string(spin.bet) + " level " +
                  std::to_string(spin.level) + " extra " + std::to_string(spin.extraWild) +
                  " mode " + std::to_string(spin.gameMode) + " fun " + std::to_string(spin.fun) +
                  "; grid";
  for (int c = 0; c < kCellCount; ++c)
    d += " " + std::to_string(grid[c]) + (spin.flags[c] ? "*" : "");
  return d;
}

// Random play over reels rich in wilds and scatters, from a low balance, with
// quits at random moments (Escape, or the settings window's OK with or
// without fun mode switched) and a restart after each. The ledger keeps both
// accounts by its own rules and what it scripted: a start charges ten lines
// at the bet level it saw, twice with Extra Wild; the top-up comes exactly
// when the points after the charge, with what still counts in, are at most
// one bet; a take brings exactly what the ledger priced the spin at (or what
// the ladder it drove left of it) into the account that staked the spin;
// and a restart finds every unsettled win banked there.
TEST_F(AccountsTest, LedgerByItsOwnRules) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kPasses = 5000;
#else
  constexpr int kPasses = 15000;
#endif
  uint32_t rng = 4711;
  auto roll = [&](uint32_t n) { return (Lcg(rng) >> 8) % n; };
  randomSecure_ = true;
  // Rich strips (wins, awards, gambles) or lean ones (the balance runs low).
  auto fillStrips = [&] {
    const bool rich = roll(3) == 0;
    for (auto& reel : SlotReels.Reels) {
      for (int p = 0; p < kStripLength; ++p) {
        const uint32_t x = roll(100);
        int32_t s = x < (rich ? 10u : 1u)   ? W
                    : x < (rich ? 22u : 4u) ? S
                                            : static_cast<int32_t>(roll(10));
        if (s == S && p >= 2 && (reel.Strip[p - 1] == S || reel.Strip[p - 2] == S)) s = 0;
        reel.Strip[p] = s;
      }
    }
  };
  auto begin = [&] {
    plat::SetFramePace(0);
    plat::CloseScreen();
    fillStrips();
  };
  begin();
  Game.Points = 300;  // low from the start; nothing refills it but the game
  int32_t real = Game.Points, fun = Game.FunPoints;
  int32_t totalBet = Game.TotalBet, totalWon = Game.TotalWon;

  rules::Spin spin;              // the last spin started
  bool spinOpen = false;         // started, its pay not yet known
  std::vector<int32_t> owed;     // what taking its win may bring; empty: nothing
  int32_t owner = 0;             // 1: the fun points staked it
  int32_t expectStep = 0;        // the ladder's held step by the ledger's draws
  uint32_t gambleSince = 0;
  int32_t gambledFrom = 0;       // the pending win the ladder took
  int settingsStep = 0, settingsFun = -1;
  int restarts = 0, takes = 0, funTakes = 0, topUps = 0, gambles = 0, settingsQuits = 0;

  const int keys[] = {plat::KeySpace, plat::KeyReturn, plat::KeyUp, plat::KeyDown,
                      plat::KeyEscape};
  bool down[5] = {};
  bool mouseDown = false;
  int settingsWait = 0;
  int runPass = 0;
  int runLength = 400, quitKind = 0;
  bool quitBySettings = false;
  auto newRun = [&] {
    runPass = 0;
    runLength = 400 + static_cast<int>(roll(1200));
    quitBySettings = roll(2) == 0;
    // The settings window's OK mostly while a win waits to be priced.
    quitKind = static_cast<int>(quitBySettings && roll(2) == 0 ? 1 : roll(3));
  };
  newRun();
  bool tookLast = false;
  int32_t lastGrid[kCellCount] = {};
  std::string gameView;
  for (int pass = 0; pass < kPasses; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    secure_.clear();
    // Each key goes down now and then and acts when it comes up; Escape
    // comes more often while something is unsettled.
    bool released[5] = {};
    // A run ends at a random moment past its length: while the reels turn,
    // in the second after a spin whose lines are not yet priced, or anywhere.
    const bool moment = quitKind == 0   ? GameState == 0
                        : quitKind == 1 ? UnpaidLinesListed() && Game.PendingWin == 0
                                        : true;
    const bool quitNow = runPass >= runLength && moment && settingsStep == 0 && !down[4];
    if (quitNow && quitBySettings) {
      plat::PushTestEvent(plat::EventMenu, 0, 3, 3);
      settingsStep = 1;
      settingsFun = -1;
    }
    // Straight after a take the impatient player spins again.
    if (tookLast && !down[0] && roll(2) == 0) {
      game.KeyDown(keys[0]);
      down[0] = true;
    }
    tookLast = false;
    // Once OK is clicked the player waits for the game to end.
    for (int i = 0; i < 5 && settingsStep < 2; ++i) {
      // Space most, Up more than Down: the bets climb and the points drain.
      constexpr uint32_t kKeyChance[4] = {300, 120, 200, 80};
      const bool press = i < 4 ? roll(2000) < kKeyChance[i] : quitNow && !quitBySettings;
      if (!down[i] && press) {
        game.KeyDown(keys[i]);
        down[i] = true;
      } else if (down[i] && (i == 4 || roll(100) < 40)) {
        game.KeyUp(keys[i]);
        down[i] = false;
        released[i] = true;
      }
    }
    const bool escape = released[4];
    int32_t clicked = 0;
    // Straight after a start, while the showcase still counts the lines,
    // the player often switches Extra Wild on, and fun mode off.
    // While a fun spin turns, it tries Extra Wild.
    const int habit = runPass == 0                                ? kExtraWildControl
                      : runPass == 2 && Game.FunMode == 1         ? kFunModeControl
                      : GameState == 0 && Game.FunMode == 1 && roll(8) == 0 ? kExtraWildControl
                                                                  : 0;
    ++runPass;
    if (habit != 0 && !mouseDown && roll(4) != 0) {
      clicked = habit;
      game.LeftButton(Spot(clicked).x, Spot(clicked).y, true);
      mouseDown = true;
    } else if (mouseDown) {
      game.LeftButton(plat::ScreenMouseX(), plat::ScreenMouseY(), false);
      mouseDown = false;
    } else if (settingsStep == 1 && quitNow) {
    } else if (settingsStep == 1) {
      settingsFun = Game.FunMode;
      if (roll(4) != 0) {
        game.ClickInWindow(kSettingsWindow, 20, 182);
        settingsFun = 1 - settingsFun;
      }
      settingsStep = 2;
    } else if (settingsStep == 2) {
      game.ClickInWindow(kSettingsWindow, 165, 180);
      settingsStep = 3;
      settingsWait = 0;
    } else if (settingsStep == 3) {
    } else if (roll(100) < (GameState == 0 ? 30u : 12u)) {
      if (GameState == 4) {
        const int32_t cell = static_cast<int32_t>(roll(kCellCount));
        game.LeftButton(CellX(cell), CellY(cell), true);
      } else {
        const ControlSpot& s = kSpots[roll(sizeof kSpots / sizeof kSpots[0])];
        clicked = s.number;
        // The prize draw is another ledger's; the ladder is played by
        // Return, so the ledger knows the win it takes and each draw.
        // Fun mode now and then: the points are the account that runs low.
        if (clicked == kMinigameControl || clicked == kGambleControl ||
            (clicked == kFunModeControl && roll(4) != 0))
          clicked = 0;
        else
          game.LeftButton(s.x, s.y, true);
      }
      mouseDown = clicked != 0 || GameState == 4;
    }
    // The gambles of this pass, each with a draw the ledger chose.
    const bool ladderBefore = SlotLadder.RiskLadder.LadderActive == 1;
    int gamblesNow = 0;
    if (ladderBefore && !escape && !released[2] && !released[3] && !released[0]) {
      if (released[1] && Game.HighscoreNameEntry == 0) ++gamblesNow;
    }
    std::vector<int> climbs;
    for (int i = 0; i < gamblesNow; ++i) {
      climbs.push_back(roll(2) == 0 ? 1 : -1);
      secure_.push_back(climbs.back() > 0 ? 0 : 1000);
    }
    if ((GameState == 1 || GameState == 2) && roll(100) < 3) fillStrips();

    const int32_t stateBefore = GameState;
    const int32_t modeBefore = Game.GameMode, funBefore = Game.FunMode;
    const int32_t pendingBefore = Game.PendingWin;
    const int32_t endedBefore = SlotLadder.RiskLadder.LadderEnded;
    const bool goesOn = game.Frame(static_cast<uint32_t>(20 + roll(130)));

    // The ladder, by the draws the ledger gave it.
    if (ladderBefore) {
      for (int c : climbs) {
        if (expectStep <= 0 || expectStep >= 15) break;
        expectStep += c;
      }
    } else if (SlotLadder.RiskLadder.LadderActive == 1) {
      ++gambles;
      gambledFrom = pendingBefore;
      expectStep = rules::StartStep(pendingBefore);
      gambleSince = game.now;
      ASSERT_EQ(SlotLadder.RiskLadder.HeldStep, expectStep) << "start step of " << pendingBefore;
    }
    if (SlotLadder.RiskLadder.LadderActive == 1) {
      ASSERT_EQ(SlotLadder.RiskLadder.HeldStep, expectStep) << "held step";
    }
    const bool ladderAtQuit = !goesOn && SlotLadder.RiskLadder.LadderActive == 1;
    if (!ladderBefore && endedBefore == 0 && SlotLadder.RiskLadder.LadderEnded == 1 &&
        SlotLadder.RiskLadder.LadderActive == 0) {
      // Entered by Return and stopped by Spin in one pass: the start step's
      // value, which can be more than the win (the ladder's own rounding).
      ++gambles;
      const int32_t value = rules::kStepValue[rules::StartStep(pendingBefore)];
      for (int32_t& o : owed) o = value + o - pendingBefore;
    }
    if (ladderBefore && SlotLadder.RiskLadder.LadderActive == 0) {
      int32_t value = rules::kStepValue[std::clamp(expectStep, 0, 15)];
      if (SlotLadder.RiskLadder.HeldStep == 0 && expectStep > 0) {
        ASSERT_GE(game.now - gambleSince, 5000u) << "lost on step " << expectStep << " in time";
        value = 0;
      }
      for (int32_t& o : owed) o = value + o - gambledFrom;
    }

    if (!goesOn) {
      // The run ends: the ledger banks what it still owes, as it sees it.
      ASSERT_TRUE(escape || settingsStep == 3);
      game.Shutdown();
      if (stateBefore == 0 || spinOpen) {
        int32_t grid[kCellCount];
        VisibleGrid(grid);
        owed = rules::Pays(spin, grid);
        spinOpen = false;
      }
      if (ladderAtQuit) {
        const int32_t value = rules::kStepValue[std::clamp(expectStep, 0, 15)];
        for (int32_t& o : owed) o = value + o - gambledFrom;
      }
      const int32_t modeNext = settingsStep == 3 && settingsFun >= 0 ? settingsFun : Game.FunMode;
      if (settingsStep == 3) ++settingsQuits;
      settingsStep = 0;
      for (int i = 0; i < 5; ++i) {
        game.KeyUp(keys[i]);
        down[i] = false;
      }
      game.Mouse(plat::ScreenMouseX(), plat::ScreenMouseY(), 0);
      mouseDown = false;
      game.Restart();
      begin();
      newRun();
      ++restarts;
      ASSERT_EQ(Game.FunMode, modeNext);
      const int32_t gotReal = Game.Points - real, gotFun = Game.FunPoints - fun;
      const int32_t banked = owner == 1 ? gotFun : gotReal;
      ASSERT_EQ(owner == 1 ? gotReal : gotFun, 0) << "the other account moved at the quit";
      if (owed.empty()) {
        ASSERT_EQ(banked, 0);
      } else {
        ASSERT_TRUE(std::find(owed.begin(), owed.end(), banked) != owed.end())
            << "banked " << banked << ", owed " << owed.front();
      }
      totalWon += banked;
      Game.Points = 10 + static_cast<int32_t>(roll(50));  // back with little left
      real = Game.Points;
      fun = Game.FunPoints;
      ASSERT_EQ(Game.TotalWon, totalWon);
      ASSERT_EQ(Game.TotalBet, totalBet);
      owed.clear();
      continue;
    }
    if (settingsStep == 3 && ++settingsWait > 20) settingsStep = 0;  // the OK came to nothing

    // The accounts as whole balances, counts still running included.
    const int32_t realNow = Game.Points + RestInto(Game.Points);
    const int32_t funNow = Game.FunPoints + RestInto(Game.FunPoints);
    const bool started = stateBefore != 0 && GameState == 0;
    int32_t chargeReal = 0, chargeFun = 0;
    // Up and a click on Spin in one pass: the spin is at the new level. Once
    // it turns, nothing changes the level or the options.
    const int32_t betNow = 10 * Game.BetLevel;
    if (started) {
      const int32_t charge = modeBefore == 2 ? betNow * (Game.ExtraWild ? 2 : 1) : 0;
      (funBefore == 1 ? chargeFun : chargeReal) = charge;
      totalBet += betNow;
    }

    // Either nothing was taken, or the whole of the last spin's win, into the
    // account that staked it (a take comes before a start in the same pass);
    // the top-up follows the charge when the whole balance minus one bet is
    // at most 0.
    std::vector<int32_t> takes_{0};
    takes_.insert(takes_.end(), owed.begin(), owed.end());
    bool explained = false;
    int32_t took = 0, topUp = 0;
    for (int32_t t : takes_) {
      const int32_t realTake = owner == 0 ? t : 0, funTake = owner == 1 ? t : 0;
      const int32_t up =
          started && modeBefore == 2 && real + realTake - chargeReal - betNow <= 0 ? 1000 : 0;
      if (realNow - real == realTake - chargeReal + up && funNow - fun == funTake - chargeFun) {
        explained = true;
        took = t;
        topUp = up;
        break;
      }
    }
    ASSERT_TRUE(explained) << "real moved " << realNow - real << ", fun " << funNow - fun
                           << "; charged " << chargeReal << "+" << chargeFun << " at bet "
                           << betNow << " from " << real << ", owed "
                           << (owed.empty() ? 0 : owed.front()) << " to " << owner << ", state "
                           << stateBefore << "->" << GameState << "; " << Describe(spin, lastGrid) << "; " << gameView;
    if (took != 0) {
      tookLast = true;
      ++takes;
      if (owner == 1) ++funTakes;
      totalWon += took;
      owed.clear();
    }
    if (topUp) ++topUps;
    real = realNow;
    fun = funNow;
    ASSERT_EQ(Game.TotalBet, totalBet);
    ASSERT_EQ(Game.TotalWon, totalWon);

    if (started) {
      const bool nothingOwed = owed.empty() || std::find(owed.begin(), owed.end(), 0) != owed.end();
      ASSERT_TRUE(nothingOwed) << "a start over a win of " << owed.front() << " not taken";
      owed.clear();
      spin = rules::Spin{};
      spin.bet = betNow;
      spin.level = Game.Level;
      spin.extraWild = Game.ExtraWild;
      spin.gameMode = modeBefore;
      spin.fun = funBefore;
      std::copy(std::begin(SlotLines.WildCellFlags), std::end(SlotLines.WildCellFlags), spin.flags);
      owner = funBefore;
      spinOpen = true;
    }
    // No option switches under a turning spin: it is priced as it started.
    if (spinOpen) {
      ASSERT_EQ(Game.ExtraWild, spin.extraWild) << "Extra Wild switched while the reels turn";
      ASSERT_EQ(Game.FunMode, spin.fun) << "fun mode switched while the reels turn";
    }
    if (spinOpen && GameState != 0) {
      int32_t grid[kCellCount];
      VisibleGrid(grid);
      std::copy(std::begin(grid), std::end(grid), lastGrid);
      gameView = "game grid";
      for (int c = 0; c < kCellCount; ++c) gameView += " " + std::to_string(SlotLines.SymbolGrid[c]) + (SlotLines.WildCellFlags[c] ? "*" : "");
      for (const auto& l : SlotLines.Paylines.Items()) gameView += " line " + std::to_string(l.PaylineIndex) + ":" + std::to_string(l.WinSymbol) + "x" + std::to_string(l.RunWeight);
      owed = rules::Pays(spin, grid);
      if (owed.size() == 1 && owed[0] == 0) owed.clear();
      spinOpen = false;
    }
  }
  std::printf("%d restarts (%d by the settings window), %d takes (%d fun), %d top-ups, %d gambles\n",
              restarts, settingsQuits, takes, funTakes, topUps, gambles);

  EXPECT_GT(restarts, 3);
  EXPECT_GT(settingsQuits, 0);
  EXPECT_GT(takes, 5);
  EXPECT_GT(funTakes, 0);
  EXPECT_GT(topUps, 0);
  EXPECT_GT(gambles, 0);
}

}  // namespace
}  // namespace zv
