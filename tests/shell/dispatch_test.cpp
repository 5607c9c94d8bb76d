// Control events dispatched by control number, as the loop drains them.
#include <gtest/gtest.h>

#include <vector>

#include "controls/controls.h"
#include "shell/base/game_record.h"
#include "shell/base/main_controls.h"
#include "shell/loop.h"
#include "slot/slot_game.h"
#include "slot/state.h"
#include "support/game_harness.h"

namespace zv {
namespace {

// What opening the paytable page takes off the screen.
constexpr int32_t kPaytableHides[] = {kFunModeControl, kSpinControl,      kPaytableControl,
                                      kInfoControl,    kExtraWildControl, kMinigameControl,
                                      kHighscoreControl};

// Each test drives a started game through the real event queue and checks the global game state
// and the controls afterwards.
class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Start();
    // One pass before the test body, so what the start left to do is not mixed up with the clicks
    // under test.
    game.Frame();
  }
  // Queues the whole list before running a single frame, so several controls in one call are
  // handled in the same pass. Separate calls give separate passes.
  void Click(std::vector<int32_t> controls) {
    for (int32_t c : controls) QueueControlEvent(c);
    game.Frame();
  }
  GameHarness game;
};

TEST_F(DispatchTest, BackReturnsToIdleAndShowsWhatThePaytableHid) {
  for (int32_t drawAvailable : {0, 1}) {
    // The paytable's state is built by hand, so this test depends on Back alone and not on the
    // click that opens the page.
    for (int32_t c : kPaytableHides) SetControlState(c, kControlHidden);
    SetControlState(kBackControl, kControlShown);
    GameState = kStatePaytable;
    Game.DrawAvailable = drawAvailable;
    Click({kBackControl});
    EXPECT_EQ(GameState, kStateIdle);
    EXPECT_EQ(GetControlState(kBackControl), kControlHidden);
    for (int32_t c : kPaytableHides) {
      // The minigame control comes back only while a draw is available; the others return in both
      // rounds.
      const bool shown = c != kMinigameControl || drawAvailable;
      EXPECT_EQ(GetControlState(c), shown ? kControlShown : kControlHidden) << c;
    }
  }
}

TEST_F(DispatchTest, HighscorePanelOpensEntersTheNameAndCloses) {
  Click({kHighscoreControl});
  EXPECT_EQ(GetControlState(kQuitControl), kControlShown);
  EXPECT_EQ(GetControlState(kReturnControl), kControlShown);
  // Return has two meanings, told apart by this flag. From 0 the first click starts the name entry
  // and sets it to 1, leaving Return on screen; the second click then confirms.
  Game.HighscoreNameEntry = 0;
  Click({kReturnControl});
  EXPECT_EQ(Game.HighscoreNameEntry, 1);
  EXPECT_EQ(GetControlState(kReturnControl), kControlShown);
  Click({kReturnControl});  // confirms the name and hides Return and Quit
  EXPECT_EQ(GetControlState(kQuitControl), kControlHidden);
  EXPECT_EQ(GetControlState(kReturnControl), kControlHidden);

  Click({kHighscoreControl});
  // Set by hand to stand for an open list, so the 0 checked below can only come from Quit.
  Game.HighscoreListShown = 1;
  Click({kQuitControl});
  EXPECT_EQ(Game.HighscoreListShown, 0);
  EXPECT_EQ(GetControlState(kQuitControl), kControlHidden);
  EXPECT_EQ(GetControlState(kReturnControl), kControlHidden);
}

TEST_F(DispatchTest, MinigameLeavesOnlySpinEnabled) {
  Game.DrawAvailable = 0;  // no draw due: the controls change all the same
  Click({kMinigameControl});
  // Spin must stay usable, being the one control left to the player here; the loop below expects
  // the rest to be disabled.
  EXPECT_EQ(GetControlDisabled(kSpinControl), 0);
  for (int32_t c : {kInfoControl, kGambleControl, kMinigameControl, kHighscoreControl,
                    kReturnControl, kQuitControl, kExtraWildControl, kPaytableControl,
                    kBackControl, kFunModeControl, kBetFieldControl})
    EXPECT_EQ(GetControlDisabled(c), 1) << c;
}

TEST_F(DispatchTest, EventsOfOnePassAreDispatchedInTheOrderRaised) {
  GameState = kStatePaytable;
  // Hidden at first, as the paytable leaves it, so the second event meets a control that the first
  // has only just shown.
  SetControlState(kHighscoreControl, kControlHidden);
  // Back shows Highscore, then Highscore opens the panel.
  Click({kBackControl, kHighscoreControl});
  EXPECT_EQ(GameState, kStateIdle);
  EXPECT_EQ(GetControlState(kQuitControl), kControlShown);
  // The order decides the result: opening and then quitting leaves the panel closed, while the
  // reverse would end with Quit and Return shown.
  Click({kHighscoreControl, kQuitControl});
  EXPECT_EQ(GetControlState(kQuitControl), kControlHidden);
  EXPECT_EQ(GetControlState(kReturnControl), kControlHidden);
}

TEST_F(DispatchTest, SpinWithAPendingWinTakesItAndCaptionsSpinAgain) {
  // With the ladder inactive and a win pending, a press of Spin takes the win. The Gamble control
  // and the "Take" caption are set up as they stand at that moment, so both changes can be seen.
  SlotLadder.RiskLadder.LadderActive = 0;
  Game.PendingWin = 300;
  SetControlState(kGambleControl, kControlShown);
  SetControlVariable(kSpinControl, "Text", "Take");
  Click({kSpinControl});
  EXPECT_EQ(GetControlState(kGambleControl), kControlHidden);
  EXPECT_EQ(GetControlVariable(kSpinControl, "Text"), "Spin");
}

TEST_F(DispatchTest, ToggleLampsShowWhatTheOptionReallyIs) {
  // Extra Wild can't be switched during free games: the lamp stays off.
  Game.GameMode = 1;
  // The lamp is lit beforehand, as if the click had already switched it. The dispatch must write
  // it back from Game.ExtraWild, which stayed 0.
  SetControlVariable(kExtraWildControl, "State", "1");
  Click({kExtraWildControl});
  EXPECT_EQ(Game.ExtraWild, 0);
  EXPECT_EQ(GetControlVariable(kExtraWildControl, "State"), "0");

  Game.GameMode = 2;
  // Ample points, so the balance cannot be what keeps the option from switching on.
  Game.Points = 100000;
  Click({kExtraWildControl});
  EXPECT_EQ(Game.ExtraWild, 1);
  EXPECT_EQ(GetControlVariable(kExtraWildControl, "State"), "1");

  Click({kFunModeControl});
  EXPECT_EQ(Game.FunMode, 1);
  EXPECT_EQ(GetControlVariable(kFunModeControl, "State"), "1");
  // A second click switches the option off again, and the lamp follows.
  Click({kFunModeControl});
  EXPECT_EQ(GetControlVariable(kFunModeControl, "State"), "0");
}

TEST_F(DispatchTest, UnknownControlNumbersDoNothing) {
  int32_t state = GameState;
  // Includes zero and a negative number, so the lookup must cope with values below the valid range
  // as well as unassigned ones.
  Click({3, 14, -1, 0});
  EXPECT_EQ(GameState, state);
}

}  // namespace
}  // namespace zv
