/*
 * Works out the record to write back from its arguments alone; reading, locking and writing the
 * file are left to the caller.
 */
#include "presenter/records/record_totals.h"

#include <algorithm>
#include <limits>
#include <string>

namespace ks {

std::int16_t addToTotal(std::int16_t total, std::int16_t count) {
  constexpr int lowest = std::numeric_limits<std::int16_t>::min();
  constexpr int highest = std::numeric_limits<std::int16_t>::max();
  // The sum is made as int, so it cannot overflow before the clamp: 32760 + 10 is 32770 and
  // becomes 32767.
  return static_cast<std::int16_t>(std::clamp(int{total} + int{count}, lowest, highest));
}

StudentRecord updatedStudentRecord(double studentNumber, const StudentRecord& asRead,
                                   const CounterTotals& previousTotals, const LessonCounters& run,
                                   std::string_view today) {
  StudentRecord updated;
  updated.recordStudentNumber = studentNumber;
  updated.registrationText = asRead.registrationText;
  updated.lastSessionDate = std::string(today);
  for (int counter = 1; counter <= LESSON_COUNTER_COUNT; ++counter) {
    // Run counters are numbered from 1 and totals from 0, so counter 1 goes to index 0.
    const auto i = static_cast<std::size_t>(counter - 1);
    updated.counterTotals[i] = addToTotal(previousTotals[i], run[counter]);
  }
  return updated;
}

}  // namespace ks
