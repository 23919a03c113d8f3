#include <chrono>

#include "platform/backends/headless/headless_pc.h"

namespace ks {
namespace {

constexpr std::chrono::milliseconds DAY{24LL * 3600 * 1000};

long long floorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

// The wall clock runs with the steady count: the time of day is the offset plus the count, and
// every midnight it passes turns the date on by a day.
std::chrono::milliseconds VirtualClock::timeOfDay() {
  const long long wall = (midnightOffset_ + now_).count();
  return std::chrono::milliseconds{wall - floorDiv(wall, DAY.count()) * DAY.count()};
}

CalendarDate VirtualClock::today() {
  using namespace std::chrono;
  const long long daysPassed = floorDiv((midnightOffset_ + now_).count(), DAY.count());
  const year_month_day start{year{date_.year}, month{static_cast<unsigned>(date_.month)},
                             day{static_cast<unsigned>(date_.day)}};
  const year_month_day date{sys_days{start} + days{daysPassed}};
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day()))};
}

void VirtualClock::setDate(CalendarDate date) {
  // Today becomes this date: the days already passed are taken off the starting date.
  using namespace std::chrono;
  const long long daysPassed = floorDiv((midnightOffset_ + now_).count(), DAY.count());
  const year_month_day wanted{year{date.year}, month{static_cast<unsigned>(date.month)},
                              day{static_cast<unsigned>(date.day)}};
  const year_month_day start{sys_days{wanted} - days{daysPassed}};
  date_ = {static_cast<int>(start.year()), static_cast<int>(static_cast<unsigned>(start.month())),
           static_cast<int>(static_cast<unsigned>(start.day()))};
}

void VirtualClock::setTime(int hour, int minute, int second, int millisecond) {
  const long long daysPassed = floorDiv((midnightOffset_ + now_).count(), DAY.count());
  const std::chrono::milliseconds wanted{((hour * 60LL + minute) * 60 + second) * 1000 + millisecond};
  midnightOffset_ = DAY * daysPassed + wanted - now_;
}

}  // namespace ks
