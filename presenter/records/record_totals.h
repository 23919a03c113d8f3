#pragma once
// The student's running totals and the record that the end of a lesson writes back.
#include <array>
#include <cstdint>
#include <string_view>

#include "presenter/core/lesson_counters.h"
#include "shared/student_record.h"

namespace ks {

using CounterTotals = std::array<std::int16_t, LESSON_COUNTER_COUNT>;

// A total is a signed 16-bit number in the file: a sum beyond it stays at the end it passed
// (32767, or -32768 for a damaged negative total), so a busy student's count never wraps round
// to a negative number.
std::int16_t addToTotal(std::int16_t total, std::int16_t count);

// The student's record after this run: the student's number, the registration text as read,
// today's date, every total grown by the run's counter.
StudentRecord updatedStudentRecord(double studentNumber, const StudentRecord& asRead,
                                   const CounterTotals& previousTotals, const LessonCounters& run,
                                   std::string_view today);

}  // namespace ks
