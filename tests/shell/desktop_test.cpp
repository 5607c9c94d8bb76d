// The real program on a desktop as a new user meets it: its boxes are our
// own, windows of its own process, also on a display whose core fonts would
// let a system box draw; a TERM closes a box and ends the program; the first
// start asks for a nickname, each installation draws its own id, and without
// a display it says so and ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "support/real_program.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

constexpr int kStartMs = 60000;  // a loaded machine starts slowly

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!RealProgram::Available(why)) GTEST_SKIP() << why;
  }
  bool NeedDisplay() {
    if (!x.Open()) {
      ADD_FAILURE() << "no X display (scripts/test.sh starts one)";
      return false;
    }
    // Which desktop this was: with such fonts a system box could have shown.
    std::cout << "core fonts of the usual text size on the display: " << x.UsualCoreFonts()
              << std::endl;
    return true;
  }

  // The box a player sees: a window of the program's own process (a box
  // shown by a helper process would not count), centred, in our layout.
  std::optional<XDisplay::Window> SeeOurBox(RealProgram& game, pid_t pid,
                                            const std::string& title) {
    std::optional<XDisplay::Window> box = x.WaitForWindow(pid, title, kStartMs);
    if (!box) {
      ADD_FAILURE() << "no box \"" << title << "\" of the program's own: " << game.Stderr(pid);
      return box;
    }
    EXPECT_NEAR(box->x + box->width / 2, x.ScreenWidth() / 2, 2);
    EXPECT_NEAR(box->y + box->height / 2, x.ScreenHeight() / 2, 2);
    EXPECT_GT(box->width, 200);
    ExpectOurLayout(*box);
    return box;
  }

  // Light all round; a message box has its one button, framed in the focus
  // colour, centred at its foot (the input box has two, to the right).
  static bool LooksOurs(const XDisplay::Picture& p, bool oneButton, std::string& why) {
    auto light = [](uint32_t c) {
      return (c >> 16 & 0xFF) >= 200 && (c >> 8 & 0xFF) >= 200 && (c & 0xFF) >= 200;
    };
    auto focus = [](uint32_t c) { return (c & 0xFF) >= 150 && (c >> 16 & 0xFF) <= 80; };
    const int w = p.width, h = p.height;
    std::ostringstream out;
    for (auto [cx, cy] : {std::pair{1, 1}, {w - 2, 1}, {1, h - 2}, {w - 2, h - 2}}) {
      if (light(p.At(cx, cy))) continue;
      out << "a dark corner " << cx << "," << cy << ": " << std::hex << p.At(cx, cy);
      why = out.str();
      return false;
    }
    if (!oneButton) return true;
    int foot = -1;
    for (int y = h - 1; y >= h / 2 && foot < 0; --y)
      if (focus(p.At(w / 2, y))) foot = y;
    if (foot < 0) {
      why = "no button at the foot";
      return false;
    }
    int left = w, right = -1;
    for (int i = 0; i < w; ++i) {
      if (!focus(p.At(i, foot))) continue;
      left = std::min(left, i);
      right = std::max(right, i);
    }
    out << "a button from " << left << " to " << right << " in a box " << w << " wide";
    why = out.str();
    return std::abs(left + right - (w - 1)) <= 2 && right - left < w / 2;
  }

  void ExpectOurLayout(const XDisplay::Window& box) {
    // The window may be mapped a moment before its first picture, and a box
    // of another test on the display may lie over it for a while.
    std::string why = "its picture cannot be read";
    for (int tries = 0; tries < 100; ++tries) {
      x.Raise(box);
      std::optional<XDisplay::Picture> p = x.Grab(box);
      if (p && LooksOurs(*p, box.title != "NickName", why)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "the box \"" << box.title << "\" is not in our layout: " << why;
  }

  // Our box, and Return closes it.
  void ExpectBoxClosedByReturn(RealProgram& game, pid_t pid, const std::string& title) {
    std::optional<XDisplay::Window> box = SeeOurBox(game, pid, title);
    ASSERT_TRUE(box);
    // On a loaded machine a key can come before the box reads the keyboard;
    // a box that stays open gets another Return.
    bool gone = false;
    for (int press = 0; press < 3 && !gone; ++press) {
      EXPECT_TRUE(x.PressKey(*box, "Return"));
      gone = x.WaitUntilGone(pid, *box, 5000);
    }
    EXPECT_TRUE(gone) << "the box stays open";
  }

  XDisplay x;
};

// The x11 driver on the display the tests run under. SDL's own renderer:
// the software OpenGL that would be tried first leaks in its driver, which
// the sanitizer build counts against the program.
std::map<std::string, std::string> OnTheDisplay() {
  return {{"SDL_VIDEODRIVER", "x11"}, {"SDL_RENDER_DRIVER", "software"}, {"ZV_MESSAGEBOX_LOG", ""}};
}

TEST_F(DesktopTest, TheSecondInstanceBoxIsSeenAndReturnEndsTheStart) {
  if (!NeedDisplay()) return;
  RealProgram game;
  game.WriteSettings();
  // The first holds the lock without a window of its own.
  pid_t first = game.Launch({{"SDL_VIDEODRIVER", "dummy"}, {"ZV_MESSAGEBOX_LOG", ""}});
  ASSERT_TRUE(game.WaitForLock(first, kStartMs)) << game.Stderr(first);

  pid_t second = game.Launch(OnTheDisplay());
  ExpectBoxClosedByReturn(game, second, "");
  EXPECT_EQ(game.WaitForExit(second, 10000), std::optional<int>(0));
  EXPECT_FALSE(game.LeftProcessesBehind(second));
  EXPECT_EQ(game.WaitForExit(first, 0), std::nullopt) << "the first runs on";
  EXPECT_EQ(game.Stderr(second).find("Already started"), std::string::npos)
      << "shown in the box, not on the terminal";
}

// Game data without the title picture, in the program's private folder: its
// start ends in a fatal box.
std::string DataWithoutTheTitlePicture(const RealProgram& game) {
  const char* data = std::getenv("ZV_DATA_DIR");
  std::string mirror = game.Folder() + "/data";
  for (const auto& e : fs::recursive_directory_iterator(data)) {
    fs::path to = fs::path(mirror) / fs::relative(e.path(), data);
    if (e.is_directory()) fs::create_directories(to);
    else if (e.path().filename() != "titelscreen.png") fs::create_symlink(e.path(), to);
  }
  return mirror;
}

TEST_F(DesktopTest, AFatalBoxIsSeenAndReturnEndsTheProgram) {
  if (!NeedDisplay()) return;
  RealProgram game;
  game.WriteSettings();
  pid_t pid = game.Launch(OnTheDisplay(), DataWithoutTheTitlePicture(game));
  ExpectBoxClosedByReturn(game, pid, "Fehler");
  EXPECT_EQ(game.WaitForExit(pid, 10000), std::optional<int>(0));
  EXPECT_FALSE(game.LeftProcessesBehind(pid));
}

// A logout or a kill while a box waits: the box closes as OK would and the
// start-up goes no further, saving nothing, with exit code 0.
TEST_F(DesktopTest, ATermClosesTheBoxAndEndsTheStartWithCodeZero) {
  if (!NeedDisplay()) return;
  struct Case {
    const char* name;
    bool firstStart;      // no settings file yet
    bool withoutTitle;    // the data lacks the title picture: a fatal box
    const char* before;   // a box closed by Return first, or null
    const char* termed;   // the box showing when the TERM comes
  } cases[] = {
      {"a fatal box", false, true, nullptr, "Fehler"},
      {"the first start's notice, after which the start would go on", true, false, nullptr,
       "Error"},
      {"the nickname box", true, false, "Error", "NickName"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealProgram game;
    if (!c.firstStart) game.WriteSettings();
    const std::string settings = game.SettingsText();
    pid_t pid = game.Launch(OnTheDisplay(), c.withoutTitle ? DataWithoutTheTitlePicture(game) : "");
    ASSERT_GT(pid, 0);
    if (c.before) ExpectBoxClosedByReturn(game, pid, c.before);
    std::optional<XDisplay::Window> box = SeeOurBox(game, pid, c.termed);
    ASSERT_TRUE(box);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    EXPECT_EQ(game.WaitForExit(pid, 10000), std::optional<int>(0)) << game.Stderr(pid);
    EXPECT_FALSE(game.LeftProcessesBehind(pid));
    EXPECT_EQ(game.SettingsText(), settings) << "nothing saved";
  }
}

TEST_F(DesktopTest, TheFirstStartTakesTheTypedNicknameInPlaceOfTheDefault) {
  if (!NeedDisplay()) return;
  RealProgram game;
  pid_t pid = game.Launch(OnTheDisplay());
  ExpectBoxClosedByReturn(game, pid, "Error");  // "Settings not found! Load Defaults"
  std::optional<XDisplay::Window> ask = x.WaitForWindow(pid, "NickName", kStartMs);
  ASSERT_TRUE(ask) << game.Stderr(pid);
  // Typed over the selected default "Mustermann"; should the keys come too
  // early for the box, it is typed again over all of it (Ctrl+A).
  bool gone = false;
  for (int attempt = 0; attempt < 3 && !gone; ++attempt) {
    if (attempt > 0) {
      ASSERT_TRUE(x.PressKey(*ask, "a", true));
    }
    ASSERT_TRUE(x.Type(*ask, "Nova\n"));
    gone = x.WaitUntilGone(pid, *ask, 5000);
  }
  ASSERT_TRUE(gone) << "the nickname box stays open";
  std::string settings;
  for (int i = 0; i < 1500 && settings.find("HighScoreID") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    settings = game.SettingsText();
  }
  EXPECT_NE(settings.find("NickName = Nova\r\n"), std::string::npos)
      << "settings: " << settings << "\nstderr: " << game.Stderr(pid);
}

TEST_F(DesktopTest, WithoutADisplayItSaysSoEndsAndLeavesTheNameFree) {
  RealProgram game;
  game.WriteSettings();
  // No display reachable, no driver asked for: SDL's offscreen fallback must
  // not run the game unseen.
  const std::map<std::string, std::string> none = {
      {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"ZV_MESSAGEBOX_LOG", ""}};
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "first start" : "the next start at once");
    pid_t pid = game.Launch(none);
    EXPECT_EQ(game.WaitForExit(pid, kStartMs), std::optional<int>(0));
    std::string err = game.Stderr(pid);
    EXPECT_NE(err.find("Can't open DirectX 7-9"), std::string::npos) << err;
    EXPECT_EQ(err.find("Already started"), std::string::npos) << err;
  }
}

TEST_F(DesktopTest, TwoFreshInstallationsStartedTogetherGetTheirOwnIds) {
  RealProgram a, b;
  const std::map<std::string, std::string> env = {{"SDL_VIDEODRIVER", "dummy"},
                                                  {"ZV_MESSAGEBOX_LOG", "/dev/null"}};
  a.Launch(env);
  b.Launch(env);
  const std::regex id("HighScoreID = ([0-9]+)\r\n");
  std::smatch ma, mb;
  std::string sa, sb;
  for (int i = 0; i < 1000; ++i) {
    sa = a.SettingsText();
    sb = b.SettingsText();
    if (std::regex_search(sa, ma, id) && std::regex_search(sb, mb, id)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(std::regex_search(sa, ma, id)) << sa;
  ASSERT_TRUE(std::regex_search(sb, mb, id)) << sb;
  EXPECT_NE(ma[1].str(), mb[1].str());
  for (const std::string& v : {ma[1].str(), mb[1].str()}) {
    long n = std::stol(v);
    EXPECT_GE(n, 99999999);
    EXPECT_LE(n, 999999999);
  }
}

}  // namespace
}  // namespace zv
