// A save killed at any moment leaves the last good statistics or the new ones,
// never a broken or empty file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "settings_fixture.h"
#include "shell/statistics.h"

namespace zv {
namespace {

using StatisticsKillTest = SettingsFixture;

TEST_F(StatisticsKillTest, KilledSavesLeaveTheLastOrTheNewPoints) {
  LoadStatistics();  // a missing file is written at once with 1000 points
  ASSERT_EQ(Game.Points, 1000);
  std::mt19937 rng(20261218);
  int32_t confirmed = 1000;  // the points of the last save known to be complete
  for (int round = 0; round < 40; ++round) {
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    const int32_t first = confirmed + 1;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFd[0]);
      // Saves first, first + 1, ... and reports each one once it is complete.
      for (int32_t p = first;; ++p) {
        Game.Points = p;
        if (!SaveStatistics()) _exit(3);
        if (write(pipeFd[1], &p, sizeof p) != sizeof p) _exit(4);
      }
    }
    close(pipeFd[1]);
    usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(rng));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself, status " << status;
    int32_t p;
    while (read(pipeFd[0], &p, sizeof p) == sizeof p) confirmed = p;
    close(pipeFd[0]);

    StatisticsBlock b{};
    ASSERT_EQ(ReadPackedFile(folder_ + "Zorvane.Dat", b), PackedRead::Ok) << "round " << round;
    int32_t loaded = ParsePointsField(ReadStatisticsField(b, kPointsField));
    // The save after the last reported one may have finished before the kill.
    EXPECT_TRUE(loaded == confirmed || loaded == confirmed + 1)
        << "round " << round << ": loaded " << loaded << ", last complete " << confirmed;
    confirmed = loaded;
  }
}

}  // namespace
}  // namespace zv
