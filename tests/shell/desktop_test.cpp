// The real program on a desktop as a new user meets it: its boxes appear as
// windows on an X display without a box helper or core fonts, the first
// start asks for a nickname, each installation draws its own id, and without
// a display it says so and ends.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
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
    return true;
  }

  // The box is a window of ours, centred, and Return closes it.
  void ExpectBoxClosedByReturn(RealProgram& game, pid_t pid, const std::string& title) {
    std::optional<XDisplay::Window> box = x.WaitForWindow(pid, title, kStartMs);
    ASSERT_TRUE(box) << "no box \"" << title << "\": " << game.Stderr(pid);
    EXPECT_NEAR(box->x + box->width / 2, x.ScreenWidth() / 2, 2);
    EXPECT_NEAR(box->y + box->height / 2, x.ScreenHeight() / 2, 2);
    EXPECT_GT(box->width, 200);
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
  EXPECT_EQ(game.WaitForExit(first, 0), std::nullopt) << "the first runs on";
  EXPECT_EQ(game.Stderr(second).find("Already started"), std::string::npos)
      << "shown in the box, not on the terminal";
}

TEST_F(DesktopTest, AFatalBoxIsSeenAndReturnEndsTheProgram) {
  if (!NeedDisplay()) return;
  RealProgram game;
  game.WriteSettings();
  // Game data without the title picture.
  const char* data = std::getenv("ZV_DATA_DIR");
  std::string mirror = game.Folder() + "/data";
  for (const auto& e : fs::recursive_directory_iterator(data)) {
    fs::path to = fs::path(mirror) / fs::relative(e.path(), data);
    if (e.is_directory()) fs::create_directories(to);
    else if (e.path().filename() != "titelscreen.png") fs::create_symlink(e.path(), to);
  }
  pid_t pid = game.Launch(OnTheDisplay(), mirror);
  ExpectBoxClosedByReturn(game, pid, "Fehler");
  EXPECT_EQ(game.WaitForExit(pid, 10000), std::optional<int>(0));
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
