/*
 * Drives the game's own start-up, passes and shutdown from a test. The constructor sets the
 * environment, resets the global state and installs the hooks, all of which StartUp() needs in
 * place; Start(), Frame() and Shutdown() then run the game, and the destructor takes the hooks out
 * again. The hooks point into the harness and the state behind them is global, so two harnesses
 * must not live at once.
 */
#include "game_harness.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "controls/controls.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/internal.h"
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
  // Time stands still between changes of `now`; a recorded sleep does not move it.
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
  // The seed a fresh process starts with, so every run plays the same.
  plat::PinRandomSeed(1);
}

GameHarness::~GameHarness() {
  // Must come first: the normal end saves, and still needs the hooks and the private folder that
  // are removed below.
  if (started_ && !shutDown_) Shutdown();
  plat::SetTestInput(false);
  plat::PinRandomSeed(std::nullopt);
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
  // Set before StartUp(), which does not return to the test until the start-up is over.
  plat::TestSetKey(plat::KeyEscape, true);
  StartUp();
  if (!holdEscapeThroughStart) plat::TestSetKey(plat::KeyEscape, false);
  started_ = true;
}

bool GameHarness::Frame(uint32_t ms) {
  now += ms;
  return RunFrame();
}

int GameHarness::FramesUntilEnd(int limit, uint32_t ms) {
  int n = 0;
  while (n < limit) {
    // The pass that ends the loop counts too: if the third one returns false, the result is 3.
    ++n;
    if (!Frame(ms)) break;
  }
  return n;
}

void GameHarness::Shutdown() {
  // The qualifier picks the game's function; without it the method would call itself.
  zv::Shutdown();
  shutDown_ = true;
}

void GameHarness::Restart() {
  if (started_ && !shutDown_) Shutdown();
  shutDown_ = false;
  Start();
}

void GameHarness::KeyDown(int scanCode) { plat::TestSetKey(scanCode, true); }
void GameHarness::KeyUp(int scanCode) { plat::TestSetKey(scanCode, false); }
void GameHarness::Mouse(float x, float y, int buttons) { plat::TestSetMouse(x, y, buttons); }

void GameHarness::LeftButton(float x, float y, bool down) {
  // The key state and the window event are separate inputs, so both are set; the release is sent
  // as EventLeftClick.
  plat::TestSetMouse(x, y, down ? 1 : 0);
  plat::PushTestEvent(down ? plat::EventLeftDown : plat::EventLeftClick, 0, 0, 0);
}

void GameHarness::ClickInWindow(int window, int x, int y) {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(plat::internal::WindowHandle(window));
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    // A single click, not part of a double click.
    e.button.clicks = 1;
    SDL_PushEvent(&e);
  }
}

}  // namespace zv
