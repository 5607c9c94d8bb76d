// The message box, always drawn in a window of our own (also where the
// system could show one of its own). Keys are fed to it as SDL events once
// it is on screen.
#include "platform/msgbox.h"

#include <signal.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/window.h"

namespace {

class OwnMessageBox : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test.sh starts one)";
    const char* old = std::getenv("SDL_VIDEODRIVER");
    if (old) oldDriver_ = old;
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::unsetenv("ZV_MESSAGEBOX_LOG");
  }
  void TearDown() override {
    plat::SetMessageBoxOpenedHook(nullptr);
    if (oldDriver_.empty()) ::unsetenv("SDL_VIDEODRIVER");
    else ::setenv("SDL_VIDEODRIVER", oldDriver_.c_str(), 1);
  }

  // Shows the box; `feed` runs once it is open. The box's inner size.
  SDL_Point Show(const std::string& text, const std::function<void(uint32_t)>& feed) {
    SDL_Point size{0, 0};
    bool opened = false;
    plat::SetMessageBoxOpenedHook([&](uint32_t id) {
      opened = true;
      SDL_GetWindowSize(SDL_GetWindowFromID(id), &size.x, &size.y);
      feed(id);
    });
    // A server busy with the whole suite may turn the box's connection away
    // for a moment; the box then falls back to stderr, so try again.
    for (int tries = 0; tries < 20 && !opened; ++tries) {
      if (tries > 0) SDL_Delay(100);
      plat::MessageBox("Fehler", text);
    }
    EXPECT_TRUE(opened) << "our own box was not shown";
    return size;
  }

  std::string oldDriver_;
};

void Push(uint32_t id, SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = id;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

TEST_F(OwnMessageBox, ReturnSpaceEscapeAndTheCloseBoxEndIt) {
  for (SDL_Keycode k : {SDLK_RETURN, SDLK_KP_ENTER, SDLK_SPACE, SDLK_ESCAPE}) {
    SCOPED_TRACE(SDL_GetKeyName(k));
    Show("Error Loading Gfx/Pointer.png", [k](uint32_t id) { Push(id, k); });
  }
  Show("closed", [](uint32_t id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
  });
}

// A logout or a kill while the box waits: it closes as OK would, and the
// program learns that it is to end.
TEST_F(OwnMessageBox, ATermClosesItAndIsKept) {
  ASSERT_TRUE(plat::StartPlatform());  // whose handler notes the TERM
  EXPECT_FALSE(plat::EndRequested());
  // Should the TERM go unheeded, a Return much later ends the test.
  static bool fallbackCame;
  fallbackCame = false;
  Show("Error Loading Gfx/titelscreen.png", [](uint32_t id) {
    static uint32_t boxId;
    boxId = id;
    SDL_AddTimer(
        10000, [](Uint32, void*) -> Uint32 {
          fallbackCame = true;
          Push(boxId, SDLK_RETURN);
          return 0;
        },
        nullptr);
    ::raise(SIGTERM);
  });
  EXPECT_FALSE(fallbackCame) << "the box waited for a key";
  EXPECT_TRUE(plat::EndRequested());
  plat::StopPlatform();
}

TEST_F(OwnMessageBox, OtherKeysLeaveItOpen) {
  Uint32 shown = 0;
  Show("Zorvane 2 Already started", [&](uint32_t id) {
    Push(id, SDLK_a);
    Push(id, SDLK_TAB);
    shown = SDL_GetTicks();
    static uint32_t boxId;
    boxId = id;
    SDL_AddTimer(
        400, [](Uint32, void*) -> Uint32 {
          Push(boxId, SDLK_RETURN);
          return 0;
        },
        nullptr);
  });
  EXPECT_GE(SDL_GetTicks() - shown, 350u) << "closed before the Return came";
}

TEST_F(OwnMessageBox, LongTextsWrapToASensibleWidth) {
  auto close = [](uint32_t id) { Push(id, SDLK_RETURN); };
  SDL_Point shortBox = Show("Info.", close);
  std::string longText;
  for (int i = 0; i < 12; ++i)
    longText += "Highscore name wrong lengh , should have between 5 And 20 letters. ";
  SDL_Point longBox = Show(longText, close);
  EXPECT_LE(longBox.x, 600);
  EXPECT_GT(longBox.y, shortBox.y * 2) << "many lines";
  SDL_Point wordBox = Show(std::string(300, 'W'), close);
  EXPECT_LE(wordBox.x, 600) << "one endless word is cut too";
}

}  // namespace
