// The loading window's stretch of the start-up: the intro (when wanted and
// present), the title frame, the sounds and the title music.
#include "shell/title.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "platform/window.h"
#include "render/font.h"
#include "render/sprite.h"
#include "shell/base/assets.h"
#include "shell/base/game_record.h"
#include "shell/base/services.h"
#include "slot/spin.h"
#include "slot/state.h"
#include "shell/base/settings_folder.h"
#include "support/game_harness.h"
#include "support/media_maker.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

const char* kOptions =
    "[Options]\r\nSoundMusik = 0\r\nSoundSFX = 0\r\nIntro = 1\r\nFunmodus = 0\r\n"
    "Grafik = 1\r\nLang = 0\r\nNickName = Tester\r\nHighScoreID = 1234\r\n";

class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* data = std::getenv("ZV_DATA_DIR");
    if (!data) GTEST_SKIP() << "needs ZV_DATA_DIR";
    realData = data;
    char tmpl[] = "/tmp/zv_title_XXXXXX";
    dir = ::mkdtemp(tmpl);
    ::setenv("APPDATA", (dir + "/appdata").c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ResetShellGlobals();
    MakerFolderName = "Kel-Brask";  // as the start-up sets it
    settingsFile = SettingsFolder(kSettingsTitle) + kSettingsFileName;
    ASSERT_NE(settingsFile.find("/Kel-Brask/"), std::string::npos);
    WriteSettings(kOptions);
    MirrorData({});
    plat::SetClockSource([this] { return now; });
    plat::SetSleepHook([this](uint32_t ms) {
      // Where each wait happens: the window's size tells the intro (monitor
      // sized) from the title (400 wide).
      waits.push_back({now, plat::GetWindowInnerWidth(kLoadingWindow)});
      now += ms;
      if (realSleep) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    });
    plat::SetMessageBoxHook([this](const std::string& t, const std::string& m) {
      boxes.emplace_back(t, m);
      std::fprintf(stderr, "box [%s] %s\n", t.c_str(), m.c_str());
    });
    plat::SetTestInput(true);
    plat::TestSetKey(plat::KeyEscape, false);
  }
  void TearDown() override {
    plat::SetTestInput(false);
    plat::SetClockSource(nullptr);
    plat::SetSleepHook(nullptr);
    plat::SetMessageBoxHook(nullptr);
    plat::SetDataRoot(realData);
    plat::FreeAllVideos();
    ClosePlatformServices();
    ResetFontRegistry();
    ResetSpriteLayer();
    if (!dir.empty()) RemoveTree(dir);
  }

  void WriteSettings(const std::string& text) {
    plat::WriteFile(settingsFile, text.data(), text.size());
  }
  std::string Settings() {
    std::string s;
    plat::ReadTextFile(settingsFile, s);
    return s;
  }

  // A copy of the game data made of links, with some files swapped: a path
  // mapped to "" is left out, "<dir>" becomes an empty folder, anything else
  // names the real file to link there instead.
  void MirrorData(const std::map<std::string, std::string>& swaps) {
    std::string root = dir + "/data" + std::to_string(mirrors++);
    for (const auto& entry : fs::recursive_directory_iterator(realData)) {
      std::string rel = fs::relative(entry.path(), realData).string();
      fs::path target = fs::path(root) / rel;
      if (entry.is_directory()) {
        fs::create_directories(target);
        continue;
      }
      auto swap = swaps.find(rel);
      if (swap == swaps.end()) {
        fs::create_symlink(entry.path(), target);
      } else if (swap->second == "<dir>") {
        fs::create_directories(target);
      } else if (!swap->second.empty()) {
        fs::create_symlink(realData + "/" + swap->second, target);
      }
    }
    plat::SetDataRoot(root);
  }

  void OpenDevices() {
    ASSERT_TRUE(StartPlatformServices());
    ASSERT_TRUE(plat::OpenSound());
  }

  // Waits of the intro and of the title music, in order.
  int IntroWaits() const {
    int n = 0;
    for (const auto& w : waits) n += w.second != 400;
    return n;
  }
  int TitleWaits() const { return static_cast<int>(waits.size()) - IntroWaits(); }

  std::string realData, dir, settingsFile;
  int mirrors = 0;
  uint32_t now = 1000;
  bool realSleep = false;
  std::vector<std::pair<uint32_t, int>> waits;  // (clock, loading window width)
  std::vector<std::pair<std::string, std::string>> boxes;
};

TEST_F(TitleTest, IntroPlaysOnlyWhenWantedAndPresentAndIsThenSwitchedOff) {
  struct Case {
    const char* name;
    int32_t intro;
    std::map<std::string, std::string> swaps;
    bool plays;
  } cases[] = {
      {"wanted and present", 1, {}, true},
      {"not wanted", 0, {}, false},
      {"missing", 1, {{"Intro.mpg", ""}}, false},
      {"a folder of that name", 1, {{"Intro.mpg", "<dir>"}}, false},
      {"no video in it", 1, {{"Intro.mpg", "Sound/klick.ogg"}}, false},
  };
  OpenDevices();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MirrorData(c.swaps);
    WriteSettings(kOptions);
    plat::FreeAllVideos();
    waits.clear();
    Game.IntroEnabled = c.intro;
    plat::PushTestEvent(plat::EventMenu, kLoadingWindow, kIntroEscapeEvent, kIntroEscapeEvent);
    plat::TestSetKey(plat::KeyEscape, true);  // skips the title music

    RunLoadingAndTitle();

    EXPECT_EQ(plat::IsVideoValid(kIntroVideo), c.plays);
    EXPECT_EQ(Game.IntroEnabled, 0);
    bool switchedOff = Settings().find("Intro = 0\r\n") != std::string::npos;
    EXPECT_EQ(switchedOff, c.intro == 1);
    EXPECT_FALSE(plat::AppWindowExists(kLoadingWindow));
    EXPECT_FALSE(plat::ScreenOpen());
    EXPECT_EQ(TitleWaits(), 1) << "Escape held ends the music on its first check";
    EXPECT_TRUE(plat::IsSoundValid(0)) << "the sounds were loaded";
    EXPECT_TRUE(boxes.empty());
    // An escape event the intro did not take is taken by the title's wait.
    EXPECT_EQ(plat::PollWindowEvent(), plat::EventNone);
  }
}

TEST_F(TitleTest, TheSwitchOffTouchesOnlyAnOptionsSectionThatIsThere) {
  OpenDevices();
  const std::string other = "[Other]\r\nIntro = 1\r\n";
  WriteSettings(other);
  Game.IntroEnabled = 1;
  plat::PushTestEvent(plat::EventMenu, kLoadingWindow, kIntroEscapeEvent, kIntroEscapeEvent);
  plat::TestSetKey(plat::KeyEscape, true);
  RunLoadingAndTitle();
  EXPECT_EQ(Game.IntroEnabled, 0);
  EXPECT_EQ(Settings(), other);
}

TEST_F(TitleTest, TheSwitchOffReachesEveryOptionsSection) {
  OpenDevices();
  WriteSettings("[options]\r\nIntro = 1\r\n[Options]\r\nNickName = A\r\n"
                "[Options]\r\nIntro = 1\r\n");
  Game.IntroEnabled = 1;
  plat::PushTestEvent(plat::EventMenu, kLoadingWindow, kIntroEscapeEvent, kIntroEscapeEvent);
  plat::TestSetKey(plat::KeyEscape, true);
  RunLoadingAndTitle();
  EXPECT_EQ(Settings(),
            "[options]\r\nIntro = 1\r\n[Options]\r\nNickName = A\r\nIntro = 0\r\n"
            "[Options]\r\nIntro = 0\r\n");
}

TEST_F(TitleTest, IntroFillsTheMonitorAndIsCutAfter22Seconds) {
  OpenDevices();
  Game.IntroEnabled = 1;
  plat::TestSetKey(plat::KeyEscape, true);
  RunLoadingAndTitle();

  ASSERT_TRUE(plat::IsVideoValid(kIntroVideo));
  ASSERT_GT(IntroWaits(), 0);
  EXPECT_EQ(waits.front().second, plat::MonitorWidth());
  EXPECT_FALSE(plat::IsVideoPlaying(kIntroVideo));
  // The intro's waits run from the clock at its start (1000) until more than
  // 22000 ms have passed; the title's first wait follows at once.
  ASSERT_EQ(TitleWaits(), 1);
  EXPECT_EQ(waits[IntroWaits()].first - 1000, 22010u);
  EXPECT_EQ(Settings().find("Intro = 1"), std::string::npos);
}

// An intro whose picture grows after its first picture plays on, scaled to
// its first size, and is waited for as any other: 22 seconds.
TEST_F(TitleTest, AnIntroThatChangesItsPictureSizeIsWaitedForAsAnyOther) {
  OpenDevices();
  MirrorData({{"Intro.mpg", ""}});
  const std::vector<uint8_t> video = test::MpegVideo({{32, 32, 1}, {640, 480, 30}});
  ASSERT_TRUE(plat::WriteFile("Intro.mpg", video.data(), video.size()));
  Game.IntroEnabled = 1;
  plat::TestSetKey(plat::KeyEscape, true);
  RunLoadingAndTitle();

  ASSERT_TRUE(plat::IsVideoValid(kIntroVideo));
  EXPECT_EQ(plat::VideoWidth(kIntroVideo), 32);
  EXPECT_GT(plat::VideoFramesShown(kIntroVideo), 1) << "the pictures after the change are shown";
  ASSERT_EQ(TitleWaits(), 1);
  EXPECT_EQ(waits[IntroWaits()].first - 1000, 22010u);
}

TEST_F(TitleTest, EscapeHeldFromTheIntroEndsBoth) {
  OpenDevices();
  Game.IntroEnabled = 1;
  plat::TestSetKey(plat::KeyEscape, true);
  now = 0xFFFFFF00u;  // the tick count wraps during the intro
  plat::PushTestEvent(plat::EventMouseMove, kLoadingWindow, 0, 0);
  plat::PushTestEvent(plat::EventMenu, kLoadingWindow, kIntroEscapeEvent, kIntroEscapeEvent);
  RunLoadingAndTitle();
  EXPECT_EQ(IntroWaits(), 1) << "one wait before the Escape event";
  EXPECT_EQ(TitleWaits(), 1);
}

TEST_F(TitleTest, TitleMusicPlaysToItsEndAndCloseRequestsAreIgnored) {
  // A short tune in its place, so the wait ends by itself; long enough that a
  // loaded machine still polls the close requests several times before it ends.
  MirrorData({{"Sound/intro.ogg", "Sound/Gewinn01.ogg"}});
  OpenDevices();
  Game.IntroEnabled = 0;
  Game.MusicVolume = 0;
  realSleep = true;
  plat::PushTestEvent(plat::EventClose, kLoadingWindow, 0, 0);
  plat::PushTestEvent(plat::EventClose, 0, 0, 0);
  RunLoadingAndTitle();
  EXPECT_GT(TitleWaits(), 2);
  EXPECT_EQ(plat::GetSoundStatus(0, SlotSpin.MusicChannel), 0);
  EXPECT_FALSE(plat::AppWindowExists(kLoadingWindow));
}

TEST_F(TitleTest, TitleFrameShowsThePictureAndTheTextsThenFreesTheFonts) {
  OpenDevices();
  Game.IntroEnabled = 0;
  plat::TestSetKey(plat::KeyEscape, true);
  std::vector<plat::DrawnQuad> quads;
  plat::SetDrawHook([&](const plat::DrawnQuad& q) { quads.push_back(q); });
  RunLoadingAndTitle();
  plat::SetDrawHook(nullptr);

  ASSERT_GT(quads.size(), 10u) << "the picture and the letters of both texts";
  const plat::DrawnQuad& picture = quads.front();
  EXPECT_EQ(picture.corner[0].x, 0.0f);
  EXPECT_EQ(picture.corner[0].y, 0.0f);
  EXPECT_EQ(plat::GetTextureWidth(picture.texture), 400);
  EXPECT_EQ(plat::GetTextureHeight(picture.texture), 200);
  // "Zorvane" at (110, 80) and "ESC - SKIP" at (170, 180), centred on y.
  float minX = 1e9f, minY = 1e9f, maxY = -1e9f;
  for (size_t i = 1; i < quads.size(); ++i) {
    for (const auto& c : quads[i].corner) {
      minX = std::min(minX, c.x);
      minY = std::min(minY, c.y);
      maxY = std::max(maxY, c.y);
    }
  }
  EXPECT_NEAR(minX, 110.0f, 12.0f);
  EXPECT_LT(minY, 80.0f);
  EXPECT_GT(maxY, 180.0f);
  EXPECT_LE(maxY, 200.0f);
  for (int32_t font = 7; font <= 11; ++font) EXPECT_EQ(GetTextObject(font), nullptr) << font;
}

using TitleDeathTest = TitleTest;

TEST_F(TitleDeathTest, CloseRequestDuringTheIntroEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Game.IntroEnabled = 1;
  EXPECT_EXIT(
      {
        if (!StartPlatformServices()) std::exit(3);
        // Had the request been ignored, the intro would wait.
        plat::SetSleepHook([](uint32_t) { std::exit(5); });
        plat::PushTestEvent(plat::EventClose, kLoadingWindow, 0, 0);
        RunLoadingAndTitle();
        std::exit(4);  // not reached
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(TitleDeathTest, MissingTitlePictureIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  MirrorData({{"Gfx/titelscreen.png", ""}});
  Game.IntroEnabled = 0;
  EXPECT_EXIT(
      {
        if (!StartPlatformServices()) std::exit(3);
        RunLoadingAndTitle();
        std::exit(4);
      },
      ::testing::ExitedWithCode(0), "box \\[Fehler\\] Error Loading Gfx/titelscreen.png");
}

}  // namespace
}  // namespace zv
