// Windows over the dummy video driver: sizes, limits, the menu bar and the
// translation of SDL events into the game's window events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/internal.h"
#include "platform/window.h"

namespace plat {
namespace {

// Each test starts with window 0 open at 1280 x 768. Most events are built by hand and given
// straight to TranslateEventForTest, which returns the code and leaves the details for
// EventWindow, EventObject, EventParam and EventParam2 to read.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_TRUE(StartPlatform());
    ASSERT_TRUE(OpenAppWindow(0, 0, 0, 1280, 768, "Zorvane",
                              WindowCentered | WindowSizable | WindowHidden | WindowCloseBox));
    // SDL assigns the ID when it creates the window, so it can only be read after the opening.
    id = SDL_GetWindowID(internal::WindowHandle(0));
  }
  void TearDown() override { StopPlatform(); }

  SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint8 clicks = 1) {
    SDL_Event e;
    // SDL_Event is a union, so it is zeroed as a whole; fields a test does not set are then 0
    // rather than stack garbage.
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.button.windowID = id;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = clicks;
    return e;
  }
  SDL_Event Key(SDL_Keycode sym, SDL_Scancode sc) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.windowID = id;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = sc;
    return e;
  }
  Uint32 id = 0;
};

TEST_F(WindowTest, MenuBarTakesItsStripFromTheInnerArea) {
  EXPECT_EQ(GetWindowInnerHeight(0), 768);
  EXPECT_EQ(MenuBarHeight(0), 0);
  ASSERT_TRUE(CreateMenuBar(0, "Options", 3, "Settings"));
  EXPECT_EQ(GetWindowInnerWidth(0), 1280);
  // The bar takes 20 of the 768 rows, and the width stays as it was.
  EXPECT_EQ(GetWindowInnerHeight(0), 748);
  EXPECT_EQ(MenuBarHeight(0), 20);
}

TEST_F(WindowTest, SizeLimitsHoldTheInnerAreaBelowTheMenuBar) {
  CreateMenuBar(0, "Options", 3, "Settings");
  // The limits and the sizes given to MoveAppWindow both mean the area below the bar. 800 x 500 is
  // raised to 1080 x 668, 1600 x 1000 is cut to 1280 x 748, and 1100 x 700 passes unchanged.
  SetWindowSizeLimits(0, 1080, 668, 1280, 748);
  struct Case {
    int w, h, innerW, innerH;
  };
  const Case cases[] = {
      {800, 500, 1080, 668}, {1600, 1000, 1280, 748}, {1100, 700, 1100, 700}, {1080, 668, 1080, 668}};
  for (const Case& c : cases) {
    MoveAppWindow(0, 10, 10, c.w, c.h);
    EXPECT_EQ(GetWindowInnerWidth(0), c.innerW) << c.w << "x" << c.h;
    EXPECT_EQ(GetWindowInnerHeight(0), c.innerH) << c.w << "x" << c.h;
  }
}

TEST_F(WindowTest, CaptionRoundTripsThroughTheCodePage) {
  SetAppWindowTitle(0, "W\xE4hlen - Punkte: 1000.00 P");
  // SDL holds titles in UTF-8, so the single byte E4 becomes the pair C3 A4 there and turns back
  // into one byte when the title is read.
  EXPECT_STREQ(SDL_GetWindowTitle(internal::WindowHandle(0)), "W\xC3\xA4hlen - Punkte: 1000.00 P");
  EXPECT_EQ(GetAppWindowTitle(0), "W\xE4hlen - Punkte: 1000.00 P");
}

TEST_F(WindowTest, MouseEventsBecomeTheGamesMessageCodes) {
  struct Case {
    SDL_Event event;
    int32_t code;
    int64_t param;
  };
  SDL_Event move;
  std::memset(&move, 0, sizeof move);
  move.type = SDL_MOUSEMOTION;
  move.motion.windowID = id;
  move.motion.x = 300;
  move.motion.y = 200;
  SDL_Event wheelUp, wheelDown;
  std::memset(&wheelUp, 0, sizeof wheelUp);
  wheelUp.type = SDL_MOUSEWHEEL;
  wheelUp.wheel.windowID = id;
  wheelUp.wheel.y = 1;
  wheelDown = wheelUp;
  wheelDown.wheel.y = -2;
  // For the left button the parameter is 1 on a press and 0 on a release. A wheel notch counts 120
  // in the upper 16 bits, so two notches down give -240 * 65536. A right press is no event of the
  // game.
  const Case cases[] = {
      {move, EventMouseMove, 0},
      {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 30), EventLeftDown, 1},
      {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 30, 2), EventLeftDouble, 1},
      {Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 30), EventLeftClick, 0},
      {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 30), EventNone, 0},
      {wheelUp, EventWheel, 120 * 65536},
      {wheelDown, EventWheel, -240 * 65536},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateEventForTest(c.event), c.code) << c.event.type;
    // Without an event there are no details to check.
    if (c.code != EventNone) {
      EXPECT_EQ(EventWindow(), 0);
      EXPECT_EQ(EventParam(), c.param) << c.event.type;
    }
  }
  TranslateEventForTest(move);
  // y sits in the upper 16 bits and x in the lower: 200 * 65536 + 300 = 13107500.
  EXPECT_EQ(EventParam2(), (200 << 16) | 300);
  // The control layer's notches: the parameter divided by 0x780000.
  TranslateEventForTest(wheelDown);
  // 0x780000 is 120 * 65536, one notch, so the division gives back the -2 of the SDL event.
  EXPECT_EQ(EventParam() / 0x780000, -2);
}

TEST_F(WindowTest, KeysBecomeVirtualKeyCodesAndTextBecomesCharacters) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode sc;
    int64_t vk;
  };
  // Letters give their capital's code whatever SDL's key symbol is: SDLK_a is 97, but the result
  // is 'A', 65. Typed text comes separately, as an SDL_TEXTINPUT event.
  const Case cases[] = {{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0x1B}, {SDLK_a, SDL_SCANCODE_A, 'A'},
                        {SDLK_v, SDL_SCANCODE_V, 0x56},          {SDLK_RETURN, SDL_SCANCODE_RETURN, 0x0D},
                        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8}, {SDLK_LEFT, SDL_SCANCODE_LEFT, 0x25},
                        {SDLK_DELETE, SDL_SCANCODE_DELETE, 0x2E}, {SDLK_5, SDL_SCANCODE_5, '5'}};
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateEventForTest(Key(c.sym, c.sc)), EventKeyDown) << c.vk;
    EXPECT_EQ(EventParam(), c.vk);
  }
  SDL_Event text;
  std::memset(&text, 0, sizeof text);
  text.type = SDL_TEXTINPUT;
  text.text.windowID = id;
  std::strcpy(text.text.text, "\xC3\xA4");  // ä
  EXPECT_EQ(TranslateEventForTest(text), EventChar);
  // The two UTF-8 bytes arrive as one character in the game's code page.
  EXPECT_EQ(EventParam(), 0xE4);
}

TEST_F(WindowTest, CloseRequestsNameTheirWindow) {
  // With a second window open, the number can only be right if it is looked up from the event's
  // window ID.
  ASSERT_TRUE(OpenAppWindow(6, 0, 0, 400, 200, "Settings", WindowHidden));
  for (int n : {0, 6}) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(internal::WindowHandle(n));
    EXPECT_EQ(TranslateEventForTest(e), EventClose);
    EXPECT_EQ(EventWindow(), n);
  }
}

TEST_F(WindowTest, SettingsItemOfTheMenuRaisesMenuEventThree) {
  // The bar covers y 0 to 19, so the presses at y 5 and 10 hit it, while y 30 lies in the opened
  // menu.
  CreateMenuBar(0, "Options", 3, "Settings");
  // A click on the bar itself is no game click.
  EXPECT_EQ(TranslateEventForTest(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 5)), EventNone);
  // "Options" drops the menu down; the item acts on release.
  EXPECT_EQ(TranslateEventForTest(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 10)), EventNone);
  EXPECT_TRUE(MenuOpen(0));
  EXPECT_EQ(TranslateEventForTest(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 30)), EventNone);
  // The press on the item left the menu open; the release chooses the item, closes the menu and
  // gives the item's number as the object.
  EXPECT_EQ(TranslateEventForTest(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 30)), EventMenu);
  EXPECT_EQ(EventObject(), 3);
  EXPECT_FALSE(MenuOpen(0));
  // Open, then a click elsewhere only closes the menu.
  TranslateEventForTest(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 10));
  EXPECT_EQ(TranslateEventForTest(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 600, 400)), EventNone);
  EXPECT_FALSE(MenuOpen(0));
  // Game clicks are placed below the bar.
  EXPECT_EQ(TranslateEventForTest(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 600, 400)), EventLeftDown);
  // The same point as the click that closed the menu, which shows that only that one click was
  // swallowed. The y is counted from below the bar: 400 - 20 = 380.
  EXPECT_EQ(EventParam2(), (380 << 16) | 600);
}

TEST_F(WindowTest, ShortcutKeyRaisesItsMenuEvent) {
  // 27 is 0x1B, the virtual key code of Escape. With the shortcut set, the key raises EventMenu
  // with object 15 in place of EventKeyDown.
  AddWindowShortcut(0, 27, 15);
  EXPECT_EQ(TranslateEventForTest(Key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)), EventMenu);
  EXPECT_EQ(EventObject(), 15);
}

TEST_F(WindowTest, PolledEventsComeOneAtATimeTestEventsFirst) {
  PushTestEvent(EventMenu, 0, 3, 0);
  SDL_Event e = Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 100);
  SDL_PushEvent(&e);
  EXPECT_EQ(PollWindowEvent(), EventMenu);
  EXPECT_EQ(EventObject(), 3);
  int32_t next = EventNone;
  // A poll may return EventNone before the click's turn comes, so several are allowed. The bound
  // of ten ends the test if the click never arrives.
  for (int i = 0; i < 10 && next == EventNone; ++i) next = PollWindowEvent();
  EXPECT_EQ(next, EventLeftClick);
}

// Needs no window or running platform, so it stands outside the fixture. The digit row counts on
// from 1 (code 2) to 0 (code 11), the two Enter keys keep separate codes, and an unknown key gives
// 0.
TEST(ScanCodes, SdlScancodesMapToTheGamesKeyNumbers) {
  struct Case {
    SDL_Scancode sc;
    int code;
  };
  const Case cases[] = {{SDL_SCANCODE_ESCAPE, 1},  {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_RETURN, 28},
                        {SDL_SCANCODE_H, 35},      {SDL_SCANCODE_SPACE, 57},     {SDL_SCANCODE_UP, 200},
                        {SDL_SCANCODE_DOWN, 208},  {SDL_SCANCODE_1, 2},          {SDL_SCANCODE_0, 11},
                        {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_LEFT, 203},  {SDL_SCANCODE_F1, 59},
                        {SDL_SCANCODE_UNKNOWN, 0}};
  for (const Case& c : cases) EXPECT_EQ(ScanCodeOf(c.sc), c.code) << c.sc;
}

}  // namespace
}  // namespace plat
