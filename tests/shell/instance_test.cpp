// The real program started twice: the second start shows its box and ends
// with code 0 while the first runs on; once the first is killed, a new start
// gets through.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/real_program.h"

namespace zv {
namespace {

TEST(InstanceTest, SecondStartIsRefusedAndAKilledFirstFreesTheName) {
  std::string why;
  if (!RealProgram::Available(why)) GTEST_SKIP() << why;
  RealProgram game;
  game.WriteSettings();
  const std::string log = game.Folder() + "/boxes.log";
  const std::map<std::string, std::string> env = {{"SDL_VIDEODRIVER", "dummy"},
                                                  {"ZV_MESSAGEBOX_LOG", log}};
  auto boxes = [&log] {
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };

  pid_t first = game.Launch(env);
  ASSERT_TRUE(game.WaitForLock(first, 6000))
      << "the first start never got as far as the guard: " << boxes();

  pid_t second = game.Launch(env);
  EXPECT_EQ(game.WaitForExit(second, 60000), std::optional<int>(0));
  EXPECT_EQ(boxes(), "|Zorvane 2 Already started\n");
  EXPECT_EQ(game.WaitForExit(first, 0), std::nullopt) << "the first instance must run on";

  ::kill(first, SIGKILL);
  EXPECT_TRUE(game.WaitForExit(first, 10000));
  EXPECT_FALSE(game.LockHeld());

  pid_t third = game.Launch(env);
  EXPECT_TRUE(game.WaitForLock(third, 6000));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(game.WaitForExit(third, 0), std::nullopt);
  EXPECT_EQ(boxes(), "|Zorvane 2 Already started\n") << "no new box for the third start";
}

}  // namespace
}  // namespace zv
