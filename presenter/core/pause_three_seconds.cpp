#include <chrono>

#include "presenter/core/presenter.h"

namespace ks {
namespace {

constexpr int SECONDS_TO_WAIT = 3;
constexpr int ACROSS_A_MINUTE = -57;

int clockSeconds(Clock& clock) { return std::stoi(clock.timeText().substr(6, 2)); }

}  // namespace

void pauseThreeSeconds(Presenter& p) {
  Clock& clock = p.pc.clock;
  const int remembered = clockSeconds(clock);
  for (;;) {
    const int moved = clockSeconds(clock) - remembered;
    if ((moved >= 0 && moved < SECONDS_TO_WAIT) || moved < ACROSS_A_MINUTE) {
      // Sleep to the next whole second rather than reading the clock again and again.
      const auto intoSecond = clock.timeOfDay() % std::chrono::seconds(1);
      clock.sleep(std::chrono::seconds(1) - intoSecond);
      continue;
    }
    return;
  }
}

}  // namespace ks
