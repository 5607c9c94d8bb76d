// The prize draw through the real start-up, frame loop and end.
#include <gtest/gtest.h>

#include "controls/controls.h"
#include "platform/gfx.h"
#include "shell/base/game_record.h"
#include "shell/base/main_controls.h"
#include "shell/statistics.h"
#include "support/game_harness.h"

namespace zv {
namespace {

// The Minigame control opens the draw; the program ends while the pictures
// still wait.
TEST(PrizeDrawLoopTest, ADrawLeftOpenAtTheEndStillCountsForTheDay) {
  GameHarness game;
  game.Start();
  plat::SetFramePace(0);
  game.Frame();
  ASSERT_EQ(Game.DrawAvailable, 1) << "no draw recorded yet";
  QueueControlEvent(kMinigameControl);
  game.Frame();
  ASSERT_EQ(GameState, kStateDrawReady);
  EXPECT_EQ(GetControlDisabled(kSpinControl), 0) << "only the start stays usable";
  EXPECT_EQ(GetControlDisabled(kPaytableControl), 1);
  for (int i = 0; i < 20; ++i) game.Frame(50);
  EXPECT_EQ(GameState, kStateDrawReady) << "waiting for the start press";
  game.Shutdown();

  Game.DrawAvailable = 1;
  Game.LastDrawDate.clear();
  LoadStatistics();
  EXPECT_EQ(Game.LastDrawDate, "2026/12/18");
  EXPECT_EQ(Game.DrawAvailable, 0);
}

}  // namespace
}  // namespace zv
