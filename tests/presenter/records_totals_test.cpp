/*
 * Checks how one lesson's counts are added to a student's stored totals, on values in memory:
 * first a whole record through updatedStudentRecord, then addToTotal alone at the ends of its
 * range.
 */
#include <gtest/gtest.h>

#include "presenter/records/record_totals.h"

namespace ks {
namespace {

TEST(RecordTotals, RunCountsAreAddedToTheTotalsAndTheDateStamped) {
  StudentRecord asRead;
  asRead.recordStudentNumber = 12345;
  asRead.lastSessionDate = "01-02-1985";
  asRead.registrationText = std::string("\x01 any bytes at all \xFF", 20);
  const CounterTotals previous = {3, 2, 1, 0, 4, 9, 0, 0, 0, 7, 7, 0, 0, 0, 0, 0, 1};
  LessonCounters run;
  run.counts = {2, 0, 1, 5, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // counter 5 already set to 1

  const StudentRecord updated = updatedStudentRecord(12345, asRead, previous, run, "09-15-1986");

  // Totals are added place by place: counter 6 is 9 + 1 = 10. Counter 5 is 4 + 1, so the update
  // adds no further lesson itself.
  const CounterTotals expected = {5, 2, 2, 5, 5, 10, 2, 0, 0, 7, 7, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(updated.counterTotals, expected);
  EXPECT_EQ(updated.lastSessionDate, "09-15-1986");
  EXPECT_EQ(updated.registrationText, asRead.registrationText);
  EXPECT_EQ(updated.recordStudentNumber, 12345);
}

TEST(RecordTotals, TotalsStopAtTheEndsOfASixteenBitNumber) {
  struct Case {
    std::int16_t total;
    std::int16_t count;
    std::int16_t sum;
  };
  // 32760 + 7 just reaches 32767, while 32000 + 1000 is held there instead of wrapping to a
  // negative number.
  const Case cases[] = {
      {32760, 7, 32767}, {32767, 1, 32767}, {32000, 1000, 32767}, {-32768, -1, -32768}, {-5, 3, -2}, {100, 0, 100},
  };
  for (const Case& c : cases) EXPECT_EQ(addToTotal(c.total, c.count), c.sum) << c.total << " + " << c.count;
}

}  // namespace
}  // namespace ks
