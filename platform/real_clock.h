#pragma once
// The machine's own clock: local time of day and date, a steady count for deadlines, and waits
// that sleep (the process uses no processor time while a program pauses).
#include <functional>

#include "platform/clock.h"

namespace ks {

class RealClock : public Clock {
 public:
  // beforeWait runs before every sleep: a display shows the screen first, so that what the
  // program drew is seen during the pause.
  explicit RealClock(std::function<void()> beforeWait = {}) : beforeWait_(std::move(beforeWait)) {}

  std::chrono::milliseconds timeOfDay() override;
  CalendarDate today() override;
  std::chrono::milliseconds steady() override;
  void sleep(std::chrono::milliseconds duration) override;

  void setBeforeWait(std::function<void()> beforeWait) { beforeWait_ = std::move(beforeWait); }
  // How a wait is spent: by default the thread sleeps; a terminal wakes early for a signal, so
  // Ctrl-C or a resize act during a long pause and not only after it.
  using Sleeper = std::function<void(std::chrono::milliseconds)>;
  void setSleeper(Sleeper sleeper) { sleeper_ = std::move(sleeper); }

 private:
  std::function<void()> beforeWait_;
  Sleeper sleeper_;
};

}  // namespace ks
