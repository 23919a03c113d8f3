/*
 * Builds the time and date texts, the seconds count and the waits on the virtual methods that a
 * concrete clock supplies.
 */
#include "platform/clock.h"

#include <cmath>
#include <cstdio>

namespace ks {
namespace {

constexpr long long MS_PER_DAY = 24LL * 3600 * 1000;

std::chrono::milliseconds wholeMilliseconds(double seconds) {
  // Written as a negation so that NaN, like zero and negatives, gives a zero wait.
  if (!(seconds > 0)) return std::chrono::milliseconds{0};
  return std::chrono::milliseconds{std::llround(seconds * 1000.0)};
}

}  // namespace

std::string Clock::timeText() {
  long long ms = timeOfDay().count() % MS_PER_DAY;
  // The remainder keeps the sign of a negative time: -1000 ms becomes 86399000, shown as 23:59:59.
  if (ms < 0) ms += MS_PER_DAY;
  const long long seconds = ms / 1000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

std::string Clock::dateText() {
  const CalendarDate date = today();
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month % 100, date.day % 100, date.year % 10000);
  return text;
}

double Clock::secondsSinceMidnight() {
  long long ms = timeOfDay().count() % MS_PER_DAY;
  if (ms < 0) ms += MS_PER_DAY;
  return static_cast<double>(ms) / 1000.0;
}

// One tick is 1/18.2 s, which rounds to 55 ms.
void Clock::sleepTicks(double ticks) { sleep(wholeMilliseconds(ticks / TICKS_PER_SECOND)); }

void Clock::sleepSeconds(double seconds) { sleep(wholeMilliseconds(seconds)); }

}  // namespace ks
