/*
 * Checks the text box along three paths: no usable screen, a hook that answers in its place, and
 * the real box fed with SDL events. ShowTextInputBox keeps "not shown" (nullopt) apart from an
 * empty answer, while AskForText turns both into an empty string. In the real-display test the
 * opened hook queues a whole typing session for the box's window before the call returns with the
 * result. The video driver variable and the hooks are process-wide, so each test puts them back
 * before the next one runs.
 */
#include "platform/inputbox.h"

#include <signal.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/window.h"

namespace {

// Restores the video driver setting a test changed.
class DriverEnv {
 public:
  explicit DriverEnv(const char* driver) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Kept apart from old_ so that a variable set to an empty string is restored as empty and not
    // removed.
    had_ = old != nullptr;
    // Copied before the setenv below, which may invalidate the pointer that getenv gave.
    if (old) old_ = old;
    if (driver) setenv("SDL_VIDEODRIVER", driver, 1);
    else unsetenv("SDL_VIDEODRIVER");
  }
  ~DriverEnv() {
    if (had_) setenv("SDL_VIDEODRIVER", old_.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
  }

 private:
  bool had_ = false;
  std::string old_;
};

TEST(TextInputBox, WithoutAScreenItGivesUpAtOnce) {
  DriverEnv env("dummy");
  EXPECT_EQ(plat::ShowTextInputBox("NickName", "Choose", "Mustermann"), std::nullopt);
  EXPECT_EQ(plat::AskForText("NickName", "Choose", "Mustermann"), "");
}

TEST(TextInputBox, HookScriptsTheAnswers) {
  // One entry per call below, in order; a fourth call would index past the end.
  std::vector<std::optional<std::string>> script = {"Zed", "", std::nullopt};
  size_t next = 0;
  plat::SetTextInputHook([&](const std::string&, const std::string&, const std::string&) {
    return script[next++];
  });
  EXPECT_EQ(plat::AskForText("t", "p", "d"), "Zed");
  EXPECT_EQ(plat::ShowTextInputBox("t", "p", "d"), std::optional<std::string>(""));
  EXPECT_EQ(plat::AskForText("t", "p", "d"), "");  // not shown reads as cancelled
  // The hook holds references to script and next, so it has to go before they leave scope.
  plat::SetTextInputHook(nullptr);
}

// The real box on a real display (run under a virtual X server to see it).
TEST(TextInputBox, KeysEditTheTextOnARealDisplay) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test.sh starts one)";
  DriverEnv env("x11");
  // Negative values cannot collide with SDL's key codes, which are zero or above.
  constexpr SDL_Keycode kCtrlA = -1;  // Ctrl held with A
  constexpr SDL_Keycode kTerm = -2;   // a TERM comes instead of a last key
  struct Case {
    const char* name;
    std::vector<SDL_Keycode> before;
    const char* typed;  // UTF-8
    SDL_Keycode last;
    std::optional<std::string> want;
  } cases[] = {
      {"untouched default, Return", {}, "", SDLK_RETURN, "Mustermann"},
      {"typing replaces the selected default", {}, "Nova", SDLK_RETURN, "Nova"},
      {"typed letters outside ASCII", {}, "\xC3\xBC!", SDLK_RETURN, "\xFC!"},
      {"a caret key keeps the default", {SDLK_END}, "s", SDLK_RETURN, "Mustermanns"},
      {"Left ends the selection at the start", {SDLK_LEFT}, "X", SDLK_RETURN, "XMustermann"},
      {"backspace clears the selected default", {SDLK_BACKSPACE}, "Zed", SDLK_RETURN, "Zed"},
      {"editing at the caret", {SDLK_HOME, SDLK_DELETE, SDLK_END, SDLK_BACKSPACE}, "X",
       SDLK_KP_ENTER, "ustermanX"},
      {"Ctrl+A selects all again", {SDLK_END, SDLK_BACKSPACE, kCtrlA}, "Ida", SDLK_RETURN, "Ida"},
      {"Escape cancels", {}, "abc", SDLK_ESCAPE, ""},
      {"a TERM takes the text as OK would", {}, "Nova", kTerm, "Nova"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The platform's handler notes the TERM (and forgets it when stopped).
    if (c.last == kTerm) ASSERT_TRUE(plat::StartPlatform());
    plat::SetTextInputOpenedHook([&c](uint32_t id) {
      auto key = [id](SDL_Keycode k, Uint16 mods = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = id;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mods;
        SDL_PushEvent(&e);
      };
      for (SDL_Keycode k : c.before) {
        if (k == kCtrlA) key(SDLK_a, KMOD_LCTRL);
        else key(k);
      }
      // As a keyboard types: each key's press comes before its text.
      for (const char* p = c.typed; *p;) {
        // Length of one UTF-8 character: bytes of the form 10xxxxxx continue it. "\xC3\xBC!" gives
        // n = 2, then n = 1 for the '!'; the closing zero byte ends the count.
        size_t n = 1;
        while ((p[n] & 0xC0) == 0x80) ++n;
        // SDL names letter keys by their lower-case code, so 'N' is pressed as 'n'; a character
        // outside ASCII has no such code here.
        key(static_cast<unsigned char>(*p) < 0x80 ? std::tolower(*p) : SDLK_UNKNOWN);
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        t.text.windowID = id;
        // The event was zeroed, so the n copied bytes are already terminated.
        std::memcpy(t.text.text, p, n);
        SDL_PushEvent(&t);
        p += n;
      }
      if (c.last == kTerm) ::raise(SIGTERM);
      else key(c.last);
    });
    std::optional<std::string> got = plat::ShowTextInputBox("NickName", "Choose", "Mustermann");
    plat::SetTextInputOpenedHook(nullptr);
    if (c.last == kTerm) plat::StopPlatform();
    // Only nullopt means the box never appeared; Escape gives an empty string and is compared
    // below. The skip leaves the whole test, which is why hook and platform are undone first.
    if (!got) GTEST_SKIP() << "the display cannot show the box: " << SDL_GetError();
    EXPECT_EQ(got, c.want);
  }
}

}  // namespace
