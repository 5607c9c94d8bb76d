// The settings window through the real frame loop (menu, widgets, OK, close
// box) and the credits.
#include "shell/base/main_controls.h"
#include "shell/settings_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "controls/controls.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/widgets.h"
#include "platform/window.h"
#include "shell/base/game_record.h"
#include "slot/effects.h"
#include "slot/state.h"
#include "support/game_harness.h"

namespace zv {
namespace {

// Starts the game and runs one frame for each test. Boxes shown up to then are dropped, so the box
// counts in the tests cover only what a test itself sets off.
class SettingsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Start();
    game.Frame();
    game.boxes.clear();
  }

  // Queues menu event 3 and lets one frame handle it. A failed ASSERT leaves only this helper, so
  // the calling test runs on.
  void OpenThroughTheMenu() {
    plat::PushTestEvent(plat::EventMenu, 0, 3, 3);
    ASSERT_TRUE(game.Frame());
    ASSERT_TRUE(plat::AppWindowExists(kSettingsWindow));
  }

  void ClickAt(int x, int y) { game.ClickInWindow(kSettingsWindow, x, y); }

  std::string SettingsFile() {
    std::string s;
    plat::ReadTextFile(game.appData + "/Kel-Brask/Zorvane v2.5/Settings.dat", s);
    return s;
  }

  GameHarness game;
};

// The window from one case is still open when the next case chooses the menu, so the later cases
// also show that a replaced window takes its values from the record as it is now. For language 2
// the German option reads 0 and the English one 1.
TEST_F(SettingsWindowTest, WidgetsStartFromTheGameRecord) {
  struct Case {
    int32_t music, effects, intro, fun, language;
  } cases[] = {
      {50, 60, 1, 0, 0},
      {0, 100, 0, 1, 1},
      {100, 0, 1, 1, 2},  // any language but 0 selects English
  };
  for (const Case& c : cases) {
    Game.MusicVolume = c.music;
    Game.EffectsVolume = c.effects;
    Game.IntroEnabled = c.intro;
    Game.FunMode = c.fun;
    Game.Language = c.language;
    OpenThroughTheMenu();
    const SettingsWidgetNumbers& w = SettingsWidgets();
    EXPECT_EQ(plat::GetWidgetState(w.musicSlider), c.music);
    EXPECT_EQ(plat::GetWidgetState(w.effectsSlider), c.effects);
    EXPECT_EQ(plat::GetWidgetState(w.introBox), c.intro);
    EXPECT_EQ(plat::GetWidgetState(w.funBox), c.fun);
    EXPECT_EQ(plat::GetWidgetState(w.germanOption), c.language == 0 ? 1 : 0);
    EXPECT_EQ(plat::GetWidgetState(w.englishOption), c.language == 0 ? 0 : 1);
    EXPECT_EQ(plat::GetWidgetText(w.okButton), "OK");
    EXPECT_EQ(plat::GetWindowInnerWidth(kSettingsWindow), 240);
    EXPECT_EQ(plat::GetWindowInnerHeight(kSettingsWindow), 200);
    EXPECT_EQ(plat::GetAppWindowTitle(kSettingsWindow), "Settings");
  }
  // Covers replacing an open window too: unlike the close box, that must not bring up the "not
  // saved" message.
  EXPECT_TRUE(game.boxes.empty());
}

TEST_F(SettingsWindowTest, OkTakesTheWidgetsEndsTheGameAndTheSettingsAreSaved) {
  Game.MusicVolume = 50;
  Game.EffectsVolume = 60;
  Game.IntroEnabled = 0;
  Game.FunMode = 0;
  Game.Language = 0;
  const int32_t gameMode = Game.GameMode;
  OpenThroughTheMenu();
  const SettingsWidgetNumbers w = SettingsWidgets();
  // The new values differ from the record's 50 and 60, so the later checks can tell taken values
  // from old ones. The sliders are set directly, the boxes and the language by clicks.
  plat::SetWidgetState(w.musicSlider, 20);
  plat::SetWidgetState(w.effectsSlider, 85);
  ClickAt(20, 162);   // ticks "Intro"
  ClickAt(20, 182);   // ticks "Fun Modus"
  ClickAt(160, 142);  // "English"
  EXPECT_TRUE(game.Frame()) << "the widget clicks alone end nothing";
  EXPECT_EQ(Game.MusicVolume, 50) << "nothing is taken before OK";

  ClickAt(165, 180);  // OK
  int frames = game.FramesUntilEnd(10);
  EXPECT_LE(frames, 5);
  ASSERT_EQ(game.boxes.size(), 1u);
  EXPECT_EQ(game.boxes[0], std::make_pair(std::string("Info"),
                                          std::string("the game restarts to complete the procedure.")));
  EXPECT_EQ(GameState, kStateQuit);
  EXPECT_FALSE(plat::AppWindowExists(kSettingsWindow));
  EXPECT_EQ(Game.MusicVolume, 20);
  EXPECT_EQ(Game.EffectsVolume, 85);
  EXPECT_EQ(Game.IntroEnabled, 1);
  EXPECT_EQ(Game.FunMode, 0) << "the ending run keeps its mode; only the file takes the box";
  EXPECT_EQ(Game.Language, 1);
  EXPECT_EQ(Game.GameMode, gameMode) << "fun mode waits for the next start";

  game.Shutdown();
  const std::string file = SettingsFile();
  // The line end is part of the search, so "Intro = 1" cannot match a longer number such as 10.
  // Funmodus must be 1 here although Game.FunMode stayed 0.
  for (const char* line : {"SoundMusik = 20\r\n", "SoundSFX = 85\r\n", "Intro = 1\r\n",
                           "Funmodus = 1\r\n", "Lang = 1\r\n"})
    EXPECT_NE(file.find(line), std::string::npos) << line << " in\n" << file;
}

TEST_F(SettingsWindowTest, OtherWidgetsAndWindowsDoNotTakeTheSettings) {
  OpenThroughTheMenu();
  const SettingsWidgetNumbers w = SettingsWidgets();
  // Three widgets of the window other than OK, then 0 and a number well past the OK button's. None
  // of these events may close the window or bring up a box.
  for (int widget : {w.introBox, w.musicSlider, w.englishOption, 0, w.okButton + 100}) {
    plat::PushTestEvent(plat::EventWidget, kSettingsWindow, widget, 0);
    EXPECT_TRUE(game.Frame()) << widget;
  }
  EXPECT_TRUE(plat::AppWindowExists(kSettingsWindow));
  EXPECT_TRUE(game.boxes.empty());
}

TEST_F(SettingsWindowTest, CloseBoxDiscardsTheChanges) {
  Game.MusicVolume = 50;
  Game.IntroEnabled = 1;
  const int32_t state = GameState;
  OpenThroughTheMenu();
  plat::SetWidgetState(SettingsWidgets().musicSlider, 5);
  plat::SetWidgetState(SettingsWidgets().introBox, 0);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  // SDL knows the window by its own ID, not by kSettingsWindow, so the ID comes from the handle.
  // Going through the SDL queue also tests how a real close request is translated.
  e.window.windowID = SDL_GetWindowID(plat::internal::WindowHandle(kSettingsWindow));
  SDL_PushEvent(&e);
  EXPECT_TRUE(game.Frame());
  ASSERT_EQ(game.boxes.size(), 1u);
  EXPECT_EQ(game.boxes[0], std::make_pair(std::string("Info"), std::string("Settings not saved!")));
  EXPECT_FALSE(plat::AppWindowExists(kSettingsWindow));
  // The widget numbers are cleared with the window, so an old number is not left behind as if the
  // button were still there.
  EXPECT_EQ(SettingsWidgets().okButton, 0);
  EXPECT_EQ(Game.MusicVolume, 50);
  EXPECT_EQ(Game.IntroEnabled, 1);
  EXPECT_EQ(GameState, state);
  EXPECT_TRUE(game.Frame()) << "the game goes on";
}

TEST_F(SettingsWindowTest, ChoosingTheMenuAgainGivesOneFreshWindow) {
  Game.MusicVolume = 30;
  OpenThroughTheMenu();
  int first = SettingsWidgets().okButton;
  plat::SetWidgetState(SettingsWidgets().musicSlider, 90);
  OpenThroughTheMenu();
  // Holds only if the old widgets are gone and the new window has not reused this number for one
  // of its own.
  EXPECT_FALSE(plat::WidgetExists(first));
  EXPECT_EQ(plat::GetWidgetState(SettingsWidgets().musicSlider), 30);
}

TEST_F(SettingsWindowTest, CreditsOnlyWhileIdle) {
  struct Case {
    int32_t state;
    size_t texts;
  } cases[] = {{1, 1}, {2, 0}, {0, 0}, {4, 0}, {6, 0}, {11, 0}};
  for (const Case& c : cases) {
    SlotEffects.FloatingTexts.clear();
    GameState = c.state;
    game.now = 777000;
    ShowCredits();
    ASSERT_EQ(SlotEffects.FloatingTexts.size(), c.texts) << "state " << c.state;
  }
  GameState = kStateIdle;
  SlotEffects.FloatingTexts.clear();
  ShowCredits();
  ShowCredits();
  ASSERT_EQ(SlotEffects.FloatingTexts.size(), 2u) << "each press adds one";
  const FloatingText& t = SlotEffects.FloatingTexts[0];
  EXPECT_EQ(t.Font, 8);
  EXPECT_EQ(t.X, 640.0f);
  EXPECT_EQ(t.Y, 384.0f);
  EXPECT_EQ(t.Text, kCreditsText);
  EXPECT_EQ(t.Colour, 0xFFFFFF);
  EXPECT_EQ(t.BackingSprite, 60);
  EXPECT_EQ(t.Centred, 1);
  EXPECT_EQ(t.Size, 1.0f);
  EXPECT_EQ(t.FadeTime, 1.5f);

  std::string text = kCreditsText;
  int lines = 1;
  // Line breaks separate lines, so the count starts at 1 and three breaks give 4. Stepping on by 2
  // passes the pair just found; without it the search would find the same one forever.
  for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 4);
}

TEST_F(SettingsWindowTest, InfoControlShowsTheCreditsThroughTheDispatch) {
  GameState = kStateIdle;
  SlotEffects.FloatingTexts.clear();
  // The event waits in the queue until the frame dispatches it. The game must be idle by then, or
  // ShowCredits adds no text.
  QueueControlEvent(kInfoControl);
  game.Frame();
  EXPECT_EQ(SlotEffects.FloatingTexts.size(), 1u);
}

}  // namespace
}  // namespace zv
