// Control events dispatched by control number, as the loop drains them.
#include <gtest/gtest.h>

#include <vector>

#include "controls/controls.h"
#include "shell/base/game_record.h"
#include "shell/loop.h"
#include "slot/frame.h"
#include "support/game_harness.h"

namespace zv {
namespace {

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Start();
    game.Frame();
  }
  void Click(std::vector<int32_t> controls) {
    for (int32_t c : controls) QueueControlEvent(c);
    game.Frame();
  }
  GameHarness game;
};

TEST_F(DispatchTest, BackReturnsToIdleAndShowsWhatThePaytableHid) {
  for (int32_t drawAvailable : {0, 1}) {
    for (int32_t c : {12, 1, 10, 2, 9, 5, 6}) SetControlState(c, 1);
    SetControlState(11, 0);
    GameState = 6;
    Game.DrawAvailable = drawAvailable;
    Click({11});
    EXPECT_EQ(GameState, 1);
    EXPECT_EQ(GetControlState(11), 1);
    for (int32_t c : {12, 1, 10, 2, 9, 6}) EXPECT_EQ(GetControlState(c), 0) << c;
    EXPECT_EQ(GetControlState(5), drawAvailable ? 0 : 1);
  }
}

TEST_F(DispatchTest, HighscorePanelOpensEntersTheNameAndCloses) {
  Click({6});
  EXPECT_EQ(GetControlState(8), 0);
  EXPECT_EQ(GetControlState(7), 0);
  Game.HighscoreNameEntry = 0;
  Click({7});
  EXPECT_EQ(Game.HighscoreNameEntry, 1);
  EXPECT_EQ(GetControlState(7), 0);
  Click({7});  // confirms the name and hides Return and Quit
  EXPECT_EQ(GetControlState(8), 1);
  EXPECT_EQ(GetControlState(7), 1);

  Click({6});
  Game.HighscoreListShown = 1;
  Click({8});
  EXPECT_EQ(Game.HighscoreListShown, 0);
  EXPECT_EQ(GetControlState(8), 1);
  EXPECT_EQ(GetControlState(7), 1);
}

TEST_F(DispatchTest, MinigameLeavesOnlySpinEnabled) {
  Game.DrawAvailable = 0;  // no draw due: the controls change all the same
  Click({5});
  EXPECT_EQ(GetControlDisabled(1), 0);
  for (int32_t c : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) EXPECT_EQ(GetControlDisabled(c), 1) << c;
}

TEST_F(DispatchTest, EventsOfOnePassAreDispatchedInTheOrderRaised) {
  GameState = 6;
  SetControlState(6, 1);
  Click({11, 6});  // Back shows Highscore, then Highscore opens the panel
  EXPECT_EQ(GameState, 1);
  EXPECT_EQ(GetControlState(8), 0);
  Click({6, 8});
  EXPECT_EQ(GetControlState(8), 1);
  EXPECT_EQ(GetControlState(7), 1);
}

TEST_F(DispatchTest, SpinWithAPendingWinTakesItAndCaptionsSpinAgain) {
  RiskLadder.LadderActive = 0;
  Game.PendingWin = 300;
  SetControlState(4, 0);
  SetControlVariable(1, "Text", "Take");
  Click({1});
  EXPECT_EQ(GetControlState(4), 1);
  EXPECT_EQ(GetControlVariable(1, "Text"), "Spin");
}

TEST_F(DispatchTest, ToggleLampsShowWhatTheOptionReallyIs) {
  // Extra Wild can't be switched during free games: the lamp stays off.
  Game.GameMode = 1;
  SetControlVariable(9, "State", "1");
  Click({9});
  EXPECT_EQ(Game.ExtraWild, 0);
  EXPECT_EQ(GetControlVariable(9, "State"), "0");

  Game.GameMode = 2;
  Game.Points = 100000;
  Click({9});
  EXPECT_EQ(Game.ExtraWild, 1);
  EXPECT_EQ(GetControlVariable(9, "State"), "1");

  Click({12});
  EXPECT_EQ(Game.FunMode, 1);
  EXPECT_EQ(GetControlVariable(12, "State"), "1");
  Click({12});
  EXPECT_EQ(GetControlVariable(12, "State"), "0");
}

TEST_F(DispatchTest, UnknownControlNumbersDoNothing) {
  int32_t state = GameState;
  Click({3, 14, -1, 0});
  EXPECT_EQ(GameState, state);
}

}  // namespace
}  // namespace zv
