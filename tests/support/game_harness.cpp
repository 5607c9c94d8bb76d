#include "game_harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "controls/controls.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/inputbox.h"
#include "platform/msgbox.h"
#include "platform/random.h"
#include "platform/window.h"
#include "shell/base/game_record.h"
#include "shell/loop.h"
#include "shell/title.h"

namespace zv {

GameHarness::GameHarness() {
  char tmpl[] = "/tmp/zv_game_XXXXXX";
  appData = ::mkdtemp(tmpl);
  ::setenv("APPDATA", appData.c_str(), 1);
  // The instance lock of a game the developer is running must not get in the way.
  ::setenv("XDG_RUNTIME_DIR", appData.c_str(), 1);
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (const char* data = std::getenv("ZV_DATA_DIR")) plat::SetDataRoot(data);
  ResetShellGlobals();
  ResetControls();
  ResetLoopState();
  plat::SetClockSource([this] { return now; });
  plat::SetSleepHook([this](uint32_t ms) { sleeps.push_back(ms); });
  plat::SetLocalTimeSource([] { return plat::LocalTime{2026, 12, 18, 20, 0, 0}; });
  plat::SetMessageBoxHook(
      [this](const std::string& t, const std::string& m) { boxes.emplace_back(t, m); });
  plat::SetTextInputHook([](const std::string&, const std::string&,
                            const std::string&) -> std::optional<std::string> {
    return std::string("Tester");
  });
  plat::SetTestInput(true);
}

GameHarness::~GameHarness() {
  if (started_ && !shutDown_) Shutdown();
  plat::SetTestInput(false);
  plat::SetClockSource(nullptr);
  plat::SetSleepHook(nullptr);
  plat::SetLocalTimeSource(nullptr);
  plat::SetMessageBoxHook(nullptr);
  plat::SetTextInputHook(nullptr);
  ResetControls();
  RemoveTree(appData);
}

void GameHarness::Start() {
  // The player skips the intro and the title music with Escape: the fake
  // clock stands still, and the music would play for its whole length.
  plat::PushTestEvent(plat::EventMenu, kLoadingWindow, kIntroEscapeEvent, kIntroEscapeEvent);
  plat::TestSetKey(plat::KeyEscape, true);
  StartUp();
  plat::TestSetKey(plat::KeyEscape, false);
  plat::ReadKeyboardState();  // so the first pass sees no Escape release
  plat::ReadKeyboardState();
  started_ = true;
}

bool GameHarness::Frame(uint32_t ms) {
  now += ms;
  return RunFrame();
}

int GameHarness::FramesUntilEnd(int limit, uint32_t ms) {
  int n = 0;
  while (n < limit) {
    ++n;
    if (!Frame(ms)) break;
  }
  return n;
}

void GameHarness::Shutdown() {
  zv::Shutdown();
  shutDown_ = true;
}

void GameHarness::KeyDown(int scanCode) { plat::TestSetKey(scanCode, true); }
void GameHarness::KeyUp(int scanCode) { plat::TestSetKey(scanCode, false); }
void GameHarness::Mouse(float x, float y, int buttons) { plat::TestSetMouse(x, y, buttons); }

void GameHarness::LeftButton(float x, float y, bool down) {
  plat::TestSetMouse(x, y, down ? 1 : 0);
  plat::PushTestEvent(down ? plat::EventLeftDown : plat::EventLeftClick, 0, 0, 0);
}

}  // namespace zv
