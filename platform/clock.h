#pragma once
// Time of day, the date and waits. The real clock sleeps (it never spins); the headless clock is
// virtual and jumps to the end of a wait at once.
#include <chrono>
#include <cstdint>
#include <string>

namespace ks {

struct CalendarDate {
  int year = 1985;
  int month = 1;
  int day = 1;
};

constexpr double TICKS_PER_SECOND = 18.2;

class Clock {
 public:
  virtual ~Clock() = default;
  // Local time of day since midnight.
  virtual std::chrono::milliseconds timeOfDay() = 0;
  virtual CalendarDate today() = 0;
  // A steady count for deadlines; never goes back, not even at midnight.
  virtual std::chrono::milliseconds steady() = 0;
  virtual void sleep(std::chrono::milliseconds duration) = 0;

  // TIME$: "hh:mm:ss".
  std::string timeText();
  // DATE$: "mm-dd-yyyy".
  std::string dateText();
  // TIMER: seconds since midnight.
  double secondsSinceMidnight();
  void sleepTicks(double ticks);
  void sleepSeconds(double seconds);
};

}  // namespace ks
