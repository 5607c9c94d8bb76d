// The real program started twice: the second start shows its box and ends
// with code 0 while the first runs on; once the first is killed, a new start
// gets through.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/game_harness.h"

namespace zv {
namespace {

class InstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("ZV_BINARY_DIR");
    const char* data = std::getenv("ZV_DATA_DIR");
    if (!bin || !data) GTEST_SKIP() << "needs ZV_BINARY_DIR and ZV_DATA_DIR";
    program = std::string(bin) + "/zorvane";
    dataDir = data;
    char tmpl[] = "/tmp/zv_instance_XXXXXX";
    dir = ::mkdtemp(tmpl);
    log = dir + "/boxes.log";
    // A settings file, so the first start asks for no nickname.
    std::string settings = dir + "/Kel-Brask/Zorvane v2.5";
    std::string mk = "mkdir -p '" + settings + "'";
    ASSERT_EQ(std::system(mk.c_str()), 0);
    std::ofstream(settings + "/Settings.dat")
        << "[Options]\r\nSoundMusik = 0\r\nSoundSFX = 0\r\nIntro = 0\r\nFunmodus = 0\r\n"
           "Grafik = 1\r\nLang = 0\r\nNickName = Tester\r\nHighScoreID = 1234\r\n";
  }
  void TearDown() override {
    for (pid_t p : running) {
      ::kill(p, SIGKILL);
      ::waitpid(p, nullptr, 0);
    }
    RemoveTree(dir);
  }

  pid_t Launch() {
    pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(dataDir.c_str()) != 0) ::_exit(90);
      ::setenv("APPDATA", dir.c_str(), 1);
      ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
      ::setenv("SDL_VIDEODRIVER", "dummy", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::setenv("ZV_MESSAGEBOX_LOG", log.c_str(), 1);
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(91);
    }
    return pid;
  }

  // True once some process holds the lock (polled without keeping it).
  bool LockHeld() {
    int fd = ::open((dir + "/Zorvane.lock").c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!held) ::flock(fd, LOCK_UN);
    ::close(fd);
    return held;
  }

  bool WaitForLock(pid_t holder) {
    for (int i = 0; i < 300; ++i) {
      if (LockHeld()) return true;
      if (::waitpid(holder, nullptr, WNOHANG) == holder) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  std::string Boxes() {
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string program, dataDir, dir, log;
  std::vector<pid_t> running;
};

TEST_F(InstanceTest, SecondStartIsRefusedAndAKilledFirstFreesTheName) {
  pid_t first = Launch();
  running.push_back(first);
  ASSERT_TRUE(WaitForLock(first)) << "the first start never got as far as the guard: "
                                  << Boxes();

  pid_t second = Launch();
  int status = -1;
  ASSERT_EQ(::waitpid(second, &status, 0), second);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Boxes(), "|Zorvane 2 Already started\n");
  EXPECT_EQ(::waitpid(first, nullptr, WNOHANG), 0) << "the first instance must run on";

  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  running.clear();
  EXPECT_FALSE(LockHeld());

  pid_t third = Launch();
  running.push_back(third);
  EXPECT_TRUE(WaitForLock(third));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(::waitpid(third, nullptr, WNOHANG), 0);
  EXPECT_EQ(Boxes(), "|Zorvane 2 Already started\n") << "no new box for the third start";
}

}  // namespace
}  // namespace zv
