// Ogg Vorbis sounds on the silent driver: loading, channels, status, stop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/sound.h"
#include "support/media_maker.h"

namespace plat {
namespace {

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* data = std::getenv("ZV_DATA_DIR");
    if (!data) GTEST_SKIP() << "needs ZV_DATA_DIR";
    sound = std::string(data) + "/Sound/";
    ASSERT_TRUE(OpenSound());
  }
  void TearDown() override { CloseSound(); }
  std::string FirstOgg() {
    std::string cmd = "ls '" + sound + "' | grep -i '\\.ogg$' | head -1";
    FILE* p = ::popen(cmd.c_str(), "r");
    char buf[256] = {0};
    if (p) {
      if (!std::fgets(buf, sizeof buf, p)) buf[0] = 0;
      ::pclose(p);
    }
    std::string n = buf;
    while (!n.empty() && (n.back() == '\n' || n.back() == '\r')) n.pop_back();
    return n.empty() ? n : sound + n;
  }
  std::string sound;
};

TEST_F(SoundTest, LoadedSoundsPlayOnNewChannelsAndStop) {
  std::string file = FirstOgg();
  if (file.empty()) GTEST_SKIP() << "no game sounds generated";
  ASSERT_EQ(LoadSoundFile(3, file), 3);
  EXPECT_TRUE(IsSoundValid(3));
  int a = PlaySoundChannel(3, SoundLoop | SoundNewChannel, 100);
  int b = PlaySoundChannel(3, SoundOnce | SoundNewChannel, 50);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(GetSoundStatus(3, a), 1);
  StopSoundChannel(3, a);
  EXPECT_EQ(GetSoundStatus(3, a), 0);
  EXPECT_EQ(GetSoundStatus(3, b), 1);
  StopSoundChannel(3, -1);
  EXPECT_EQ(GetSoundStatus(3, b), 0);
  int32_t fresh = LoadSoundFile(-1, file);
  EXPECT_GT(fresh, 0xFFFF);
  FreeSound(3);
  EXPECT_FALSE(IsSoundValid(3));
  EXPECT_EQ(GetSoundStatus(3, a), 0);
}

TEST_F(SoundTest, FilesThatAreNoVorbisAreRefused) {
  char tmpl[] = "/tmp/zv_sound_XXXXXX";
  int fd = ::mkstemp(tmpl);
  ASSERT_GE(fd, 0);
  (void)!::write(fd, "OggS but not really a stream", 28);
  ::close(fd);
  EXPECT_EQ(LoadSoundFile(4, tmpl), 0);
  EXPECT_EQ(LoadSoundFile(4, "/tmp/zv_no_such_sound.ogg"), 0);
  EXPECT_FALSE(IsSoundValid(4));
  EXPECT_EQ(PlaySoundChannel(4, SoundOnce, 50), -1);
  ::unlink(tmpl);
}

// A sound is refused before its samples are decoded when its rate lies
// outside 8 to 192 kHz (converting 1 Hz to the mixer's 44.1 kHz would take
// tens of gigabytes) or when it would pass 64 MiB, decoded or converted to
// the mixer's 44.1 kHz stereo. An empty file is refused as well.
TEST_F(SoundTest, RatesAndLengthsOutsideTheLimitsAreRefused) {
  struct Case {
    const char* name;
    zv::test::VorbisShape shape;
    bool loads;
  } cases[] = {
      {"1 Hz", {1, 4410, 1, -1}, false},
      {"100 Hz", {1, 4410, 100, -1}, false},
      {"7999 Hz", {1, 4410, 7999, -1}, false},
      {"8 kHz", {1, 4410, 8000, -1}, true},
      {"192 kHz", {2, 4410, 192000, -1}, true},
      {"192001 Hz", {1, 4410, 192001, -1}, false},
      // 44.1 kHz stereo: 64 MiB hold some 380 seconds.
      {"says 370 s", {2, 4410, 44100, 370 * 44100}, true},
      {"says 390 s", {2, 4410, 44100, 390 * 44100}, false},
      // At 8 kHz mono the conversion takes 11 times the decoded size.
      {"8 kHz, says 390 s", {1, 4410, 8000, 390 * 8000}, false},
      // Eight channels at 192 kHz: the decoded size passes first.
      {"192 kHz x 8, says 30 s", {8, 4410, 192000, 30 * 192000}, false},
  };
  char tmpl[] = "/tmp/zv_sound_XXXXXX";
  const std::string dir = ::mkdtemp(tmpl);
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = zv::test::VorbisFile(c.shape);
    const std::string path = dir + "/s.ogg";
    ASSERT_TRUE(WriteFile(path, bytes.data(), bytes.size()));
    EXPECT_EQ(LoadSoundFile(5, path) == 5, c.loads) << c.name;
    EXPECT_EQ(IsSoundValid(5), c.loads) << c.name;
    FreeSound(5);
  }
  ASSERT_TRUE(WriteFile(dir + "/empty.ogg", "", 0));
  EXPECT_EQ(LoadSoundFile(5, dir + "/empty.ogg"), 0);
  std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
}  // namespace plat
