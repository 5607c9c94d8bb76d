// Date and time texts, the clock seam and the frame pace.
#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"
#include "platform/gfx.h"

namespace plat {
namespace {

TEST(Clock, DateAndTimeTextsArePaddedToTheirFields) {
  struct Case {
    LocalTime t;
    const char* date;
    const char* time;
  };
  const Case cases[] = {
      {{2026, 1, 2, 3, 4, 5}, "2026/01/02", "03:04:05"},
      {{1999, 12, 31, 23, 59, 59}, "1999/12/31", "23:59:59"},
      {{2030, 10, 9, 0, 0, 0}, "2030/10/09", "00:00:00"},
  };
  for (const Case& c : cases) {
    SetLocalTimeSource([&] { return c.t; });
    EXPECT_EQ(DateText(), c.date);
    EXPECT_EQ(TimeText(), c.time);
  }
  SetLocalTimeSource(nullptr);
  LocalTime now = Now();
  EXPECT_GE(now.year, 2024);
  EXPECT_EQ(DateText().size(), 10u);
}

TEST(Clock, RealTicksRunAndTheSeamReplacesThem) {
  uint32_t a = Ticks();
  SleepMs(5);
  EXPECT_GE(Ticks() - a, 4u);
  SetClockSource([] { return 777u; });
  EXPECT_EQ(Ticks(), 777u);
  SetClockSource(nullptr);
  EXPECT_NE(Ticks(), 777u);
}

TEST(FramePace, PresentingWaitsOutTheRestOfTheFrame) {
  uint32_t now = 1000;
  std::vector<uint32_t> sleeps;
  SetClockSource([&] { return now; });
  SetSleepHook([&](uint32_t ms) {
    sleeps.push_back(ms);
    now += ms;
  });
  SetFramePace(50);  // 20 ms a frame
  PresentScreen();   // the first present only starts the pace
  EXPECT_TRUE(sleeps.empty());
  now += 5;
  PresentScreen();
  ASSERT_EQ(sleeps.size(), 1u);
  EXPECT_EQ(sleeps[0], 15u);
  now += 25;  // a slow frame: no wait, the pace catches up
  PresentScreen();
  EXPECT_EQ(sleeps.size(), 1u);

  // 60 a second is 17 whole ms a frame, the same reading every frame; a slow
  // frame is followed by a full one, not by short ones that make it up.
  SetFramePace(60);
  PresentScreen();
  now += 2;
  PresentScreen();
  ASSERT_EQ(sleeps.size(), 2u);
  EXPECT_EQ(sleeps[1], 15u);
  now += 30;
  PresentScreen();
  now += 1;
  PresentScreen();
  ASSERT_EQ(sleeps.size(), 3u);
  EXPECT_EQ(sleeps[2], 16u);

  SetFramePace(0);
  sleeps.clear();
  for (int i = 0; i < 3; ++i) PresentScreen();
  EXPECT_TRUE(sleeps.empty()) << "a pace of 0 adds no wait";
  SetClockSource(nullptr);
  SetSleepHook(nullptr);
}

}  // namespace
}  // namespace plat
