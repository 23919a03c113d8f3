/*
 * Answers time questions from two system clocks: the wall clock, in local time, for time of day
 * and date, and the steady one, which clock changes do not move, for counts. Waits first run the
 * hook, then go to the installed sleeper or the thread's own sleep.
 */
#include "platform/real_clock.h"

#include <ctime>
#include <thread>

namespace ks {
namespace {

std::tm localNow(std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

}  // namespace

std::chrono::milliseconds RealClock::timeOfDay() {
  const auto now = std::chrono::system_clock::now();
  // Both parts come from one reading, so seconds and milliseconds cannot straddle a tick.
  const std::tm local = localNow(now);
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  // Before 1970 the remainder is negative: -250 becomes 750 below.
  const long long fraction = sinceEpoch.count() % 1000;
  return std::chrono::milliseconds{(local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec) * 1000LL +
                                   (fraction < 0 ? fraction + 1000 : fraction)};
}

CalendarDate RealClock::today() {
  const std::tm local = localNow(std::chrono::system_clock::now());
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::chrono::milliseconds RealClock::steady() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void RealClock::sleep(std::chrono::milliseconds duration) {
  // The hook runs even for a zero or negative wait.
  if (beforeWait_) beforeWait_();
  if (duration.count() <= 0) return;
  if (sleeper_) {
    sleeper_(duration);
    return;
  }
  std::this_thread::sleep_for(duration);
}

}  // namespace ks
