/*
 * Truncates the time of day to whole seconds; the remainder turns a full 86400 into 0.
 */
#include "presenter/demo/demo_clock.h"

#include <chrono>

#include "presenter/core/presenter.h"

namespace ks {

long demoSecondsNow(Presenter& p) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(p.pc.clock.timeOfDay());
  return static_cast<long>(seconds.count() % (24L * 3600));
}

}  // namespace ks
