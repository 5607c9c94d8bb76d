// The start-up and the frame loop driven through the seams: fake clock,
// scripted keys, recorded boxes, the controls of the design file.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "controls/controls.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/base/game_record.h"
#include "shell/base/main_controls.h"
#include "shell/base/texts.h"
#include "shell/loop.h"
#include "shell/settings_window.h"
#include "slot/paylines.h"
#include "slot/slot_game.h"
#include "slot/state.h"
#include "support/game_harness.h"

namespace zv {
namespace {

// Every test gets a harness of its own that has already started, but no pass has run yet. Tests
// that must prepare something before the start therefore use a plain TEST with a local harness.
class LoopTest : public ::testing::Test {
 protected:
  void SetUp() override { game.Start(); }
  GameHarness game;
};

TEST_F(LoopTest, StartUpLeavesTheGameIdleWithItsControlsAndWindow) {
  EXPECT_EQ(GameState, kStateIdleAfterStartUp);
  EXPECT_EQ(Game.Lines, 0);
  EXPECT_EQ(ShowcaseActive, 1);
  EXPECT_EQ(MouseCaptured, 1);
  EXPECT_EQ(StatisticsFileName, "Zorvane.Dat");
  EXPECT_EQ(MakerFolderName, "Kel-Brask");
  EXPECT_EQ(Game.NetworkAvailable, 1);
  // The size checks below need the window, so the test stops here if it is absent.
  ASSERT_TRUE(plat::AppWindowExists(0));
  // The inner height and the menu bar add up to the full screen height: 748 + 20 = 768.
  EXPECT_EQ(plat::GetWindowInnerWidth(0), 1280);
  EXPECT_EQ(plat::GetWindowInnerHeight(0), 748);  // the menu bar takes 20
  EXPECT_EQ(plat::MenuBarHeight(0), 20);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());

  // Ids 1 to 13 exist except 3. Control 5 is checked for existence only, as it appears in neither
  // the hidden nor the shown list below.
  for (int32_t c : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) EXPECT_TRUE(ControlExists(c)) << c;
  EXPECT_FALSE(ControlExists(3));
  for (int32_t c : {11, 4, 7, 8}) EXPECT_EQ(GetControlState(c), kControlHidden) << c;
  for (int32_t c : {1, 2, 6, 9, 10, 12, 13}) EXPECT_EQ(GetControlState(c), kControlShown) << c;
  // The field already reads 0.10 although no line has been counted up at this point.
  EXPECT_EQ(GetControlVariable(kBetFieldControl, "Text"), "0.10");
}

// The first pass has no earlier time to measure from, so its step is 0 whatever the clock says.
// After that the step is in seconds: 25 ms give 0.025.
TEST_F(LoopTest, FirstPassHasNoFrameStepThenTheElapsedTime) {
  game.Frame(16);
  EXPECT_FLOAT_EQ(FrameStep, 0.0f);
  game.Frame(25);
  EXPECT_FLOAT_EQ(FrameStep, 0.025f);
  EXPECT_EQ(FrameTime, static_cast<int32_t>(game.now));
}

// The bet is derived anew in each pass as level times lines, here 3 * 10 = 30. A test that changes
// either value needs a frame before it reads the bet.
TEST_F(LoopTest, EveryPassSetsTheBetFromLevelAndLines) {
  Game.BetLevel = 3;
  Game.Lines = 10;
  game.Frame();
  EXPECT_EQ(Game.Bet, 30);
}

TEST_F(LoopTest, EscapeReleasedEndsTheLoopAfterThatPass) {
  EXPECT_TRUE(game.Frame());
  game.KeyDown(plat::KeyEscape);
  // The pass that sees the press still goes on; only the release ends the loop.
  EXPECT_TRUE(game.Frame());
  game.KeyUp(plat::KeyEscape);
  EXPECT_FALSE(game.Frame());
  EXPECT_EQ(GameState, kStateQuit);
  game.Shutdown();
  // Once the video subsystem is shut down the screen saver query no longer tells anything, so
  // either condition will do.
  EXPECT_TRUE(SDL_IsScreenSaverEnabled() || !SDL_WasInit(SDL_INIT_VIDEO));
}

TEST(HeldEscapeTest, EscapeHeldFromTheTitleIntoTheGameDoesNotEndIt) {
  GameHarness game;
  // This must be set before Start, which is why the test cannot use the fixture, whose SetUp
  // starts the game.
  game.holdEscapeThroughStart = true;
  game.Start();
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(game.Frame()) << "held, pass " << i;
  // This release belongs to a press made before the game ran, so it must be swallowed. The full
  // press and release further down shows that the key works again afterwards.
  game.KeyUp(plat::KeyEscape);
  EXPECT_TRUE(game.Frame()) << "the release of a key held over from the title";
  EXPECT_TRUE(game.Frame());
  EXPECT_NE(GameState, 9);
  // A press of its own ends the game as ever.
  game.KeyDown(plat::KeyEscape);
  EXPECT_TRUE(game.Frame());
  game.KeyUp(plat::KeyEscape);
  EXPECT_FALSE(game.Frame());
}

TEST_F(LoopTest, CloseBoxOfTheMainWindowEndsTheLoop) {
  // The second argument is the window: a close for window 5 leaves the loop running, one for
  // window 0 ends it.
  plat::PushTestEvent(plat::EventClose, 5, 0, 0);  // another window's: ignored
  EXPECT_TRUE(game.Frame());
  plat::PushTestEvent(plat::EventClose, 0, 0, 0);
  EXPECT_FALSE(game.Frame());
  // The window is already gone when the last pass returns, without a call to Shutdown.
  EXPECT_FALSE(plat::AppWindowExists(0));
}

// A logout or a kill (TERM), or Ctrl+C, while the game runs, with a box
// waiting or none: the loop ends as by the close box, and the normal
// shutdown saves.
TEST(EndRequestTest, ASignalEndsTheLoopAndTheNormalShutdownSaves) {
  // Each case names a signal and whether it arrives while a message box is open or between two
  // passes.
  struct Case {
    const char* name;
    int signal;
    bool whileABoxWaits;
  } cases[] = {
      {"TERM", SIGTERM, false},
      {"TERM while the settings window's notice waits", SIGTERM, true},
      {"Ctrl+C", SIGINT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness per case, so each one goes through its own start, save and end.
    GameHarness game;
    game.Start();
    ASSERT_TRUE(game.Frame());
    game.boxes.clear();    // the first start's notice
    Game.MusicVolume = 7;  // only a save puts it in the file
    if (c.whileABoxWaits) {
      // This replaces the recording of boxes, so it has to add to the list itself for the count
      // below. Raising inside the hook delivers the signal while the box is still open, since
      // raise returns only after the handler has run.
      plat::SetMessageBoxHook([&](const std::string& title, const std::string& text) {
        game.boxes.emplace_back(title, text);
        ::raise(c.signal);
      });
      // The menu event gets a pass of its own before the close is pushed. The close of the
      // settings window then brings up the notice that triggers the hook.
      plat::PushTestEvent(plat::EventMenu, 0, 3, 3);
      ASSERT_TRUE(game.Frame());
      plat::PushTestEvent(plat::EventClose, kSettingsWindow, 0, 0);  // "Settings not saved!"
    } else {
      ::raise(c.signal);
    }
    // The signal need not end the very next pass; two are allowed, and a loop that ignores it
    // fails here after ten.
    EXPECT_LE(game.FramesUntilEnd(10), 2);
    EXPECT_EQ(game.boxes.size(), c.whileABoxWaits ? 1u : 0u);
    EXPECT_FALSE(plat::AppWindowExists(0));
    game.Shutdown();
    std::string settings;
    plat::ReadTextFile(game.appData + "/Kel-Brask/Zorvane v2.5/Settings.dat", settings);
    // The value 7 was set only in memory, so finding it in the file proves that the shutdown wrote
    // the settings.
    EXPECT_NE(settings.find("SoundMusik = 7\r\n"), std::string::npos) << settings;
  }
}

TEST_F(LoopTest, OnlyPassesWithoutMenuWidgetOrCloseEventSleep) {
  struct Case {
    int32_t code;
    int window;
    int object;
    bool sleeps;
  };
  // Mouse moves and key presses count as quiet passes, like no event at all. The close event names
  // window 9, because one for window 0 would end the loop.
  const Case cases[] = {
      {plat::EventNone, -1, 0, true},         {plat::EventMouseMove, 0, 0, true},
      {plat::EventKeyDown, 0, 0, true},       {plat::EventMenu, 0, 3, false},
      {plat::EventMenu, 0, 7, false},         {plat::EventWidget, 6, 1, false},
      {plat::EventClose, 9, 0, false},
  };
  for (const Case& c : cases) {
    if (c.code != plat::EventNone) plat::PushTestEvent(c.code, c.window, c.object, 0);
    // Cleared after the event is pushed, so that only the sleeps of the coming pass are judged.
    game.sleeps.clear();
    ASSERT_TRUE(game.Frame()) << c.code;
    bool slept = false;
    // The pass may sleep more than once; a single sleep of exactly 1 ms among them is the one
    // looked for.
    for (uint32_t ms : game.sleeps) slept |= ms == 1;
    EXPECT_EQ(slept, c.sleeps) << "event " << c.code << " object " << c.object;
  }
}

TEST_F(LoopTest, CaptionReadsPointsBetWinAndFrameRate) {
  ChooseUiTexts(0);
  ShowcaseActive = 0;  // holds the lines where they are
  Game.Points = 100000;
  // Two passes, because the first has no previous time to take a rate from. The second gives 1000
  // / 20 = 50.
  game.Frame(20);
  game.Frame(20);
  // Amounts are kept in hundredths: 100000 reads as 1000.00. With no lines counted the bet is
  // 0.00, and ten lines turn it into 0.10.
  EXPECT_EQ(plat::GetAppWindowTitle(0),
            "Zorvane v2.5 - Punkte: 1000.00 P - Einsatz: 0.00 P - Gewinn: 0.00 -  Framerate:50");
  Game.Lines = 10;  // the showcase has counted the lines up
  game.Frame(20);
  EXPECT_EQ(plat::GetAppWindowTitle(0),
            "Zorvane v2.5 - Punkte: 1000.00 P - Einsatz: 0.10 P - Gewinn: 0.00 -  Framerate:50");
}

TEST_F(LoopTest, CaptionPieces) {
  struct Case {
    int32_t language;
    int32_t gameMode, played, awarded, shownWin;
    uint32_t msBetween;
    std::string expected;
  };
  // Only game mode 1 adds the free games part, and its "von" stays the same in both languages. The
  // rate is rounded: 17 ms give 58.8, shown as 59, and 16 ms give 62.5, shown as 63. A gap of 0 ms
  // shows 0 instead of dividing by it.
  const Case cases[] = {
      {0, 2, 0, 0, 0, 17,
       "Zorvane v2.5 - Punkte: 10.00 P - Einsatz: 0.10 P - Gewinn: 0.00 -  Framerate:59"},
      {1, 2, 0, 0, 1250, 10,
       "Zorvane v2.5 - Points: 10.00 P - Bid: 0.10 P - Profit: 12.50 -  Framerate:100"},
      {1, 1, 3, 10, 0, 16,
       "Zorvane v2.5 - Points: 10.00 P - Bid: 0.10 P - Profit: 0.00 - Free Games: 3 von 10 -  "
       "Framerate:63"},
      {0, 1, 1, 20, 5, 0,
       "Zorvane v2.5 - Punkte: 10.00 P - Einsatz: 0.10 P - Gewinn: 0.05 - Freispiele: 1 von 20 -  "
       "Framerate:0"},
  };
  ShowcaseActive = 0;
  SlotLines.Paylines.Clear();  // as after a spin without a win
  for (const Case& c : cases) {
    ChooseUiTexts(c.language);
    Game.Points = 1000;
    Game.Lines = 10;
    Game.BetLevel = 1;
    Game.GameMode = c.gameMode;
    Game.FreeGamesPlayed = c.played;
    Game.FreeGamesAwarded = c.awarded;
    Game.ShownWin = c.shownWin;
    Game.PendingWin = c.shownWin;  // the slot game keeps the two in step
    // The first frame takes in the new values, the second makes sure the rate is measured over
    // this case's gap and not the previous one.
    game.Frame(c.msBetween);
    game.Frame(c.msBetween);
    EXPECT_EQ(plat::GetAppWindowTitle(0), c.expected);
  }
}

TEST_F(LoopTest, PendingWinCaptionsTakeAndShowsGambleExceptWhenThePrizeIsWon) {
  for (int32_t state : {1, 12}) {
    // Put back to the opposite of what is expected in state 1, in each round. In state 12 the
    // control must stay as set here, hidden and disabled, while the Take caption appears in both
    // states.
    SetControlState(kGambleControl, kControlHidden);
    SetControlVariable(kSpinControl, "Text", "Spin");
    SetControlDisabled(kGambleControl, 1, 1);
    GameState = state;
    Game.PendingWin = 500;
    game.Frame();
    EXPECT_EQ(GetControlVariable(kSpinControl, "Text"), "Take") << state;
    EXPECT_EQ(GetControlState(kGambleControl), state == 12 ? 1 : 0) << state;
    EXPECT_EQ(GetControlDisabled(kGambleControl), state == 12 ? 1 : 0) << state;
  }
}

TEST_F(LoopTest, BigWinStartsOnlyAboveAScoreOfTen) {
  ShowcaseActive = 0;
  SlotLines.Paylines.Clear();  // the presentation stands at the end of an empty list
  // The limit is exclusive: 10 starts nothing and keeps its score, 11 starts the big win and sets
  // the score back to 0.
  for (int32_t score : {10, 11}) {
    Game.BigWinActive = 0;
    Game.WinScore = score;
    Game.PendingWin = 700;
    Game.ShownWin = 0;
    game.Frame();
    EXPECT_EQ(Game.BigWinActive, score > 10 ? 1 : 0) << score;
    EXPECT_EQ(Game.WinScore, score > 10 ? 0 : score) << score;
    if (score > 10) {
      // The big win shows the whole pending amount at once, without counting up to it.
      EXPECT_EQ(Game.ShownWin, 700);
    }
  }
}

TEST_F(LoopTest, MouseIsHandedBackAtAnEdgeAndTakenAgainInside) {
  // x = 0 is the left edge, where the mouse is released; any capture again needs a position
  // inside, like 400.
  game.Mouse(0, 300);
  game.Frame();
  EXPECT_EQ(MouseCaptured, 0);
  EXPECT_FALSE(plat::MouseIsCaptured());
  game.Mouse(400, 300);
  game.Frame();
  EXPECT_EQ(MouseCaptured, 1);
  EXPECT_TRUE(plat::MouseIsCaptured());
  // Taking the mouse again must leave the pointer where it came in.
  EXPECT_FLOAT_EQ(plat::ScreenMouseX(), 400.0f);
}

}  // namespace
}  // namespace zv
