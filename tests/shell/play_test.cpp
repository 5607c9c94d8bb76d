// The base game played from the keyboard through the real start-up and
// frame loop: fake clock, scripted keys, the controls of the design file.
#include <gtest/gtest.h>

#include <cstdint>

#include "controls/controls.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/random.h"
#include "shell/base/game_record.h"
#include "shell/base/main_controls.h"
#include "slot/paylines.h"
#include "slot/risk_ladder.h"
#include "slot/state.h"
#include "support/game_harness.h"

namespace zv {
namespace {

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reels drawn from a fixed sequence: a real draw could land free games
    // or a big win, where the ladder is closed, and the test would flake.
    plat::SetSecureRandomSource([state = uint32_t{12345}]() mutable {
      state = state * 1664525u + 1013904223u;
      return state;
    });
    game.Start();
    plat::SetFramePace(0);  // the fake clock paces the passes
    game.Frame();
  }
  void TearDown() override { plat::SetSecureRandomSource(nullptr); }

  // Down in one pass, up in the next: the key acts on its release.
  // Passes 50 ms apart: coarse enough to keep the software renderer's work
  // small, fine enough for every timer of the game.
  static constexpr uint32_t kPass = 50;

  void Press(int key) {
    game.KeyDown(key);
    game.Frame(kPass);
    game.KeyUp(key);
    game.Frame(kPass);
  }
  void RunUntilIdle() {
    for (int i = 0; i < 400 && GameState == kStateSpinning; ++i) game.Frame(kPass);
    ASSERT_EQ(GameState, kStateIdle);
  }
  void RunFor(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += kPass) game.Frame(kPass);
  }
  // Takes whatever the spin won, so the next steps start from nothing.
  void TakeAnyWin() {
    RunFor(3000);  // every line shown
    if (Game.PendingWin > 0) {
      Press(plat::KeySpace);
      RunFor(1100);
    }
    ASSERT_EQ(Game.PendingWin, 0);
  }

  GameHarness game;
};

TEST_F(PlayTest, SpinTakeGambleBetAndQuit) {
  Press(plat::KeySpace);  // the first start also ends the start-up showcase
  RunUntilIdle();
  TakeAnyWin();

  const int32_t before = Game.Points;
  Press(plat::KeySpace);
  EXPECT_EQ(GameState, kStateSpinning);
  EXPECT_EQ(Game.Points, before - 10);
  RunUntilIdle();
  TakeAnyWin();

  // A win of 150.00 goes onto the ladder at step 14 and climbs to the top.
  Game.PendingWin = Game.ShownWin = 15000;
  const int32_t points = Game.Points;
  Press(plat::KeyReturn);
  ASSERT_EQ(SlotLadder.RiskLadder.LadderActive, 1);
  EXPECT_EQ(SlotLadder.RiskLadder.HeldStep, 14);
  EXPECT_EQ(GetControlState(kGambleControl), kControlShown)
      << "Gamble shown while a win is pending";
  plat::SetSecureRandomSource([] { return 0u; });
  Press(plat::KeyReturn);
  EXPECT_EQ(SlotLadder.RiskLadder.LadderEnded, 1);
  EXPECT_EQ(Game.PendingWin, 20000);
  Press(plat::KeySpace);  // takes it
  EXPECT_EQ(GetControlVariable(kSpinControl, "Text"), "Spin");
  RunFor(1100);
  EXPECT_EQ(Game.Points, points + 20000);

  // The next start clears the ended ladder; this time the clock runs out.
  Press(plat::KeySpace);
  RunUntilIdle();
  TakeAnyWin();
  Game.PendingWin = Game.ShownWin = 500;
  Press(plat::KeyReturn);
  ASSERT_EQ(SlotLadder.RiskLadder.LadderActive, 1);
  RunFor(8000);  // 50 ticks, each timed from the pass after the last
  EXPECT_EQ(SlotLadder.RiskLadder.LadderActive, 0);
  EXPECT_EQ(SlotLadder.RiskLadder.GambleTimeLeft, 0);
  EXPECT_EQ(Game.PendingWin, 0);

  Press(plat::KeyUp);
  EXPECT_EQ(Game.Bet, 20);
  EXPECT_EQ(GetControlVariable(kBetFieldControl, "Text"), "0.20");
  Press(plat::KeyUp);
  Press(plat::KeyDown);
  EXPECT_EQ(Game.Bet, 20);

  game.KeyDown(plat::KeyEscape);
  game.Frame();
  game.KeyUp(plat::KeyEscape);
  EXPECT_FALSE(game.Frame()) << "Escape ends the loop after its pass";
}

}  // namespace
}  // namespace zv
