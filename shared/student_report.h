#pragma once
// What the Reporter shows and writes of a record file's students: the values of one row, the
// orders it sorts them in, the CSV for a spreadsheet and the plain table for printing.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "shared/record_file.h"

namespace ks {

// The names of the 17 totals, in the order of the record.
extern const std::array<std::string_view, LESSON_COUNTER_COUNT> COUNTER_NAMES;

// One student's row: number, date, lessons finished, answers right (question, true/false and
// matching), wrong (anticipated wrong answers, wrong true/false and failed matching),
// unanticipated, given up, and the score of the lesson summary from the totals.
struct StudentRow {
  std::string number;
  std::string date;  // mm-dd-yyyy, or blank before the first lesson
  int lessons = 0;
  int right = 0;
  int wrong = 0;
  int unanticipated = 0;
  int givenUp = 0;
  int score = 0;     // per cent
};

StudentRow rowOf(const StudentRecord& record);
// The number as the instructor typed it (1001, 12.5).
std::string studentNumberText(double number);

enum class StudentOrder { Record, Number, Date, Score };
// Indexes into file.students in that order (Record: as in the file). Date: the latest first,
// students without a lesson last; Score: the highest first. Ties keep the file's order.
std::vector<std::size_t> studentOrder(const RecordFileContents& file, StudentOrder order);

// One header line, then one line a student (in this order) with the number, the date, every
// total and the score; CR LF line ends.
std::string studentsCsv(const RecordFileContents& file, std::span<const std::size_t> order);
// A title, the notes on the file, the column heads and one row a student, for printing.
std::string studentsTable(const RecordFileContents& file, std::span<const std::size_t> order, std::string_view title);

}  // namespace ks
