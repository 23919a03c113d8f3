/*
 * Checks the clock that headless runs use in place of real time. Time of day and date can be set
 * and roll over together, while a separate steady count grows only by the time slept or advanced.
 */
#include <gtest/gtest.h>

#include "platform/backends/headless/headless_pc.h"

namespace ks {
namespace {

using std::chrono::milliseconds;

TEST(HeadlessClock, TellsTheTimeAndDateAsThePcWrites) {
  VirtualClock clock;
  EXPECT_EQ(clock.timeText(), "12:00:00");
  EXPECT_EQ(clock.dateText(), "09-15-1986");
  clock.setTime(9, 5, 7, 250);
  EXPECT_EQ(clock.timeText(), "09:05:07");
  EXPECT_DOUBLE_EQ(clock.secondsSinceMidnight(), 9 * 3600 + 5 * 60 + 7.25);
}

TEST(HeadlessClock, MidnightTurnsTheDateButNotTheSteadyCount) {
  VirtualClock clock;
  clock.setDate({1988, 2, 28});
  clock.setTime(23, 59, 58);
  const milliseconds before = clock.steady();
  // Three seconds after 23:59:58 is 00:00:01 of the next day, which is 29 February because 1988 is
  // a leap year.
  clock.sleepSeconds(3);
  EXPECT_EQ(clock.timeText(), "00:00:01");
  EXPECT_EQ(clock.dateText(), "02-29-1988");
  EXPECT_EQ(clock.steady() - before, milliseconds{3000});
  clock.setDate({1999, 12, 31});
  clock.advance(milliseconds{24 * 3600 * 1000});
  EXPECT_EQ(clock.dateText(), "01-01-2000");
}

TEST(HeadlessClock, WaitsInTicksAndSecondsTakeNoRealTime) {
  VirtualClock clock;
  clock.sleepTicks(18.2);
  EXPECT_EQ(clock.steady(), milliseconds{1000});
  clock.sleepTicks(1);
  // One tick is 1000 / 18.2 = 54.9 ms, rounded to 55.
  EXPECT_EQ(clock.steady(), milliseconds{1055});
  clock.sleepSeconds(0.5);
  clock.sleepSeconds(-2);
  // The half second adds 500 to 1055, and the negative wait adds nothing instead of turning the
  // count back.
  EXPECT_EQ(clock.steady(), milliseconds{1555});
}

}  // namespace
}  // namespace ks
