// The intro video: which files load, and playback paced by the clock.
#include "platform/video.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/window.h"
#include "support/media_maker.h"

namespace plat {
namespace {

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* data = std::getenv("ZV_DATA_DIR");
    if (!data) GTEST_SKIP() << "needs ZV_DATA_DIR";
    intro = std::string(data) + "/Intro.mpg";
    char tmpl[] = "/tmp/zv_video_XXXXXX";
    dir = ::mkdtemp(tmpl);
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_TRUE(StartPlatform());
    SetClockSource([this] { return now; });
  }
  void TearDown() override {
    FreeAllVideos();
    CloseScreen();
    StopPlatform();
    SetClockSource(nullptr);
    if (!dir.empty()) std::system(("rm -rf '" + dir + "'").c_str());
  }
  std::string intro, dir;
  uint32_t now = 5000;
};

TEST_F(VideoTest, OnlyAFileWithAVideoStreamLoads) {
  std::ofstream(dir + "/noise.mpg") << "this is no video at all, just some text";
  std::ofstream(dir + "/empty.mpg");
  ASSERT_TRUE(CreateFolder(dir + "/folder.mpg"));
  struct Case {
    std::string path;
    bool loads;
  } cases[] = {
      {intro, true},
      {dir + "/missing.mpg", false},
      {dir + "/noise.mpg", false},
      {dir + "/empty.mpg", false},
      {dir + "/folder.mpg", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoadVideoFile(22, c.path), c.loads) << c.path;
    EXPECT_EQ(IsVideoValid(22), c.loads) << c.path;
  }
}

TEST_F(VideoTest, PlaysByTheClockHoldsItsLastPictureAndGivesTheWindowBack) {
  ASSERT_TRUE(LoadVideoFile(22, intro));
  EXPECT_GT(VideoWidth(22), 0);
  EXPECT_GT(VideoHeight(22), 0);
  EXPECT_FALSE(PlayVideoInWindow(22, 5)) << "no window 5 yet";
  ASSERT_TRUE(OpenAppWindow(5, 0, 0, 400, 200, "Zorvane", WindowBorderless));
  ResizeVideoArea(22, 0, 0, 400, 200);
  ASSERT_TRUE(PlayVideoInWindow(22, 5));
  EXPECT_TRUE(IsVideoPlaying(22));
  EXPECT_EQ(VideoFramesShown(22), 1) << "the first picture at once";
  UpdateVideos();
  EXPECT_EQ(VideoFramesShown(22), 1) << "the clock stood still";

  now += 1000;
  UpdateVideos();
  int afterOneSecond = VideoFramesShown(22);
  EXPECT_GT(afterOneSecond, 1);
  EXPECT_LE(afterOneSecond, 61);

  // A long stall is not made up in one go.
  now += 600000;
  UpdateVideos();
  EXPECT_LE(VideoFramesShown(22) - afterOneSecond, 8);
  for (int i = 0; i < 20000 && VideoFramesShown(22) < 100000; ++i) {
    int before = VideoFramesShown(22);
    UpdateVideos();
    if (VideoFramesShown(22) == before) break;  // at its end: the last picture stands
  }
  int atEnd = VideoFramesShown(22);
  UpdateVideos();
  EXPECT_EQ(VideoFramesShown(22), atEnd);
  EXPECT_TRUE(IsVideoPlaying(22));

  StopVideoPlayback(22);
  EXPECT_FALSE(IsVideoPlaying(22));
  EXPECT_TRUE(IsVideoValid(22));
  EXPECT_TRUE(OpenScreen(5, 400, 200)) << "the window takes a screen after the video";

  // Played again, it starts from the beginning.
  CloseScreen();
  ASSERT_TRUE(PlayVideoInWindow(22, 5));
  EXPECT_EQ(VideoFramesShown(22), 1);
  StopVideoPlayback(22);
}

// The decoding libraries are opened at run time: without one of them (or
// with one that lacks a function) no video loads, as for a file that is no
// video, and with them back the same file loads again.
TEST_F(VideoTest, WithoutItsLibrariesNoVideoLoads) {
  struct Case {
    const char* name;
    std::vector<std::string> sonames;
  } cases[] = {
      {"a library missing", {"libzv-no-such-codec.so.1"}},
      {"a library without the functions", {"libc.so.6"}},
  };
  for (const Case& c : cases) {
    SetVideoLibrariesForTests(c.sonames);
    EXPECT_FALSE(LoadVideoFile(22, intro)) << c.name;
    EXPECT_FALSE(IsVideoValid(22)) << c.name;
  }
  SetVideoLibrariesForTests({});
  EXPECT_TRUE(LoadVideoFile(22, intro));
}

// Stopped, a video lets go of its file and decoder; played again it opens
// them anew, and a file gone by then means no playing.
TEST_F(VideoTest, AStoppedVideoPlaysAgainFromItsFileWhileItIsThere) {
  const std::string copy = dir + "/Intro.mpg";
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadFile(intro, bytes));
  ASSERT_TRUE(WriteFile(copy, bytes.data(), bytes.size()));
  ASSERT_TRUE(OpenAppWindow(5, 0, 0, 400, 200, "Zorvane", WindowBorderless));
  ASSERT_TRUE(LoadVideoFile(22, copy));
  ASSERT_TRUE(PlayVideoInWindow(22, 5));
  StopVideoPlayback(22);
  ASSERT_TRUE(PlayVideoInWindow(22, 5));
  now += 1000;
  UpdateVideos();
  EXPECT_GT(VideoFramesShown(22), 1);
  StopVideoPlayback(22);
  ASSERT_EQ(::unlink(copy.c_str()), 0);
  EXPECT_TRUE(IsVideoValid(22));
  EXPECT_FALSE(PlayVideoInWindow(22, 5));
  EXPECT_FALSE(IsVideoPlaying(22));
}

// A stream may change its picture size after the first picture; each picture
// is scaled to the size the playback was set up with (the first), so the
// window's picture buffer is never written past its end.
TEST_F(VideoTest, APictureSizeThatChangesIsScaledToTheFirst) {
  using zv::test::VideoPart;
  struct Case {
    const char* name;
    std::vector<VideoPart> parts;
  } cases[] = {
      {"small, then large", {{32, 32, 3}, {640, 480, 10}}},
      {"large, then small", {{640, 480, 3}, {32, 32, 10}}},
      {"three sizes", {{48, 32, 2}, {320, 240, 4}, {16, 16, 4}}},
  };
  ASSERT_TRUE(OpenAppWindow(5, 0, 0, 400, 200, "Zorvane", WindowBorderless));
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = zv::test::MpegVideo(c.parts);
    const std::string path = dir + "/resized.mpg";
    ASSERT_TRUE(WriteFile(path, bytes.data(), bytes.size()));
    ASSERT_TRUE(LoadVideoFile(22, path)) << c.name;
    EXPECT_EQ(VideoWidth(22), c.parts[0].width) << c.name;
    EXPECT_EQ(VideoHeight(22), c.parts[0].height) << c.name;
    ResizeVideoArea(22, 0, 0, 400, 200);
    ASSERT_TRUE(PlayVideoInWindow(22, 5)) << c.name;
    int before = 0;  // pictures of the parts before the last
    for (size_t i = 0; i + 1 < c.parts.size(); ++i) before += c.parts[i].frames;
    for (int update = 0; update < 4 * (before + c.parts.back().frames); ++update) {
      now += 40;
      UpdateVideos();
    }
    EXPECT_GT(VideoFramesShown(22), before) << c.name << ": the last size's pictures are shown too";
    EXPECT_TRUE(IsVideoPlaying(22)) << c.name;
    EXPECT_EQ(VideoWidth(22), c.parts[0].width) << c.name;
    StopVideoPlayback(22);
    FreeVideo(22);
  }
}

}  // namespace
}  // namespace plat
