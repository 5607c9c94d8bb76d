// Keys read once per frame: down, and released between two reads.
#include <gtest/gtest.h>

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
