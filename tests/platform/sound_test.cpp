// Ogg Vorbis sounds on the silent driver: loading, channels, status, stop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/sound.h"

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

}  // namespace
}  // namespace plat
