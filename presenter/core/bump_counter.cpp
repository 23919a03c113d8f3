#include <limits>

#include "presenter/core/presenter.h"

namespace ks {
namespace {

constexpr bool alwaysCounted(int counter) {
  return counter == LESSONS_FINISHED || counter == QUESTION_GIVEN_UP || counter == DEFECT_COUNT || counter == SPARE_17;
}

}  // namespace

void bumpCounter(Presenter& p, int counter) {
  if (!alwaysCounted(counter) && !p.stats.scoredFrame) return;
  std::int16_t& count = p.stats.counters[counter];
  // A 16-bit counter stops at its top instead of failing the run with an overflow.
  if (count < std::numeric_limits<std::int16_t>::max()) ++count;
}

}  // namespace ks
