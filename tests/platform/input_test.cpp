// Keys read once per frame: down, and released between two reads.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input.h"

namespace plat {
namespace {

TEST(Keyboard, ReleaseIsSeenInTheOneReadAfterTheKeyWentUp) {
  SetTestInput(true);
  struct Step {
    bool down;
    bool isDown, released;
  };
  const Step steps[] = {{false, false, false}, {true, true, false}, {true, true, false},
                        {false, false, true},  {false, false, false}};
  for (const Step& s : steps) {
    TestSetKey(KeyEscape, s.down);
    ReadKeyboardState();
    EXPECT_EQ(IsKeyDown(KeyEscape), s.isDown);
    EXPECT_EQ(IsKeyReleased(KeyEscape), s.released);
    EXPECT_FALSE(IsKeyReleased(KeySpace));
  }
  EXPECT_FALSE(IsKeyDown(0));
  EXPECT_FALSE(IsKeyDown(300));
  EXPECT_FALSE(IsKeyReleased(-1));
  SetTestInput(false);
}

// A tap that goes down and up between two reads of the real keyboard still
// reports its release once; the polled state alone would miss it.
TEST(Keyboard, TapBetweenTwoReadsIsReleasedOnce) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  ReadKeyboardState();
  for (SDL_EventType type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_PushEvent(&e);
  }
  ReadKeyboardState();
  EXPECT_TRUE(IsKeyReleased(KeySpace));
  EXPECT_FALSE(IsKeyDown(KeySpace));
  EXPECT_FALSE(IsKeyReleased(KeyEscape));
  ReadKeyboardState();
  EXPECT_FALSE(IsKeyReleased(KeySpace));
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Quit();
}

// Likewise a click shorter than a frame: down at the next read, up after it.
TEST(Mouse, ClickBetweenTwoReadsIsSeenDownThenUp) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  ReadKeyboardState();
  ReadMouseState();
  for (SDL_EventType type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&e);
  }
  ReadKeyboardState();
  ReadMouseState();
  EXPECT_EQ(MouseButtons(), 1);
  ReadKeyboardState();
  ReadMouseState();
  EXPECT_EQ(MouseButtons(), 0);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Quit();
}

TEST(Mouse, TrackedPositionStaysOnTheScreen) {
  SetTestInput(true);
  TestSetMouse(100, 200, 1, 2);
  ReadMouseState();
  EXPECT_FLOAT_EQ(ScreenMouseX(), 100);
  EXPECT_EQ(MouseButtons(), 1);
  EXPECT_EQ(MouseWheelDelta(), 2);
  ReadMouseState();
  EXPECT_EQ(MouseWheelDelta(), 0) << "wheel notches are counted once";
  SetScreenMousePosition(-5, 5000);
  EXPECT_FLOAT_EQ(ScreenMouseX(), 0);
  EXPECT_FLOAT_EQ(ScreenMouseY(), 767);
  SetTestInput(false);
}

}  // namespace
}  // namespace plat
