/*
 * The clock reads the machine's real time, so its texts are matched by form and range, not by
 * value. The callback given to the constructor must run once for each sleep, even one of zero
 * length.
 */
#include <gtest/gtest.h>

#include <regex>

#include "platform/real_clock.h"

namespace ks {
namespace {

TEST(RealClock, ShowsTheScreenBeforeEveryWait) {
  int shown = 0;
  RealClock clock([&] { ++shown; });
  clock.sleep(std::chrono::milliseconds{0});
  clock.sleepTicks(0);
  EXPECT_EQ(shown, 2);
}

TEST(RealClock, TellsTheLocalTimeAndDateInThePcForms) {
  RealClock clock;
  EXPECT_TRUE(std::regex_match(clock.timeText(), std::regex("([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]")))
      << clock.timeText();
  EXPECT_TRUE(std::regex_match(clock.dateText(), std::regex("(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])-[0-9]{4}")))
      << clock.dateText();
  const double seconds = clock.secondsSinceMidnight();
  EXPECT_GE(seconds, 0);
  EXPECT_LT(seconds, 86400);
  // Two readings may be equal; only a step backwards fails.
  const auto first = clock.steady();
  EXPECT_GE(clock.steady(), first);
}

}  // namespace
}  // namespace ks
