/*
 * Turns the students of a record file into rows, sort orders, a CSV text and a printable table.
 * rowOf draws one student's values from the counter totals, and both writers build their lines on
 * it, so screen values and files follow one set of sums. studentOrder moves no record: it returns
 * indexes into file.students, which the writers then walk. They use each index unchecked, so an
 * order belongs to the same, unchanged file contents it was made from.
 */
#include "shared/student_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/dos/number_format.h"

namespace ks {

// studentsCsv prints these names as heads and then counterTotals in its own order, so swapping two
// names here mislabels two columns.
const std::array<std::string_view, LESSON_COUNTER_COUNT> COUNTER_NAMES = {
    "Question frames shown",  "True/false frames shown", "Matching frames shown",   "Text frames shown",
    "Lessons finished",       "Questions right",         "Questions wrong",         "Unanticipated answers",
    "Questions given up",     "Spare 10",                "Spare 11",                "Matching passed",
    "Matching failed",        "Lesson defects",          "True/false right",        "True/false wrong",
    "Spare 17",
};

namespace {

constexpr std::string_view CRLF = "\r\n";

// Counters are numbered from 1 and the array from 0: counter 5 is element 4, "Lessons finished". A
// counter of 0 would turn into a huge index.
int total(const StudentRecord& record, int counter) { return record.counterTotals[static_cast<std::size_t>(counter - 1)]; }

// mm-dd-yyyy as yyyymmdd, so that dates compare; 0 for none.
long dateKey(std::string_view date) {
  // The length is tested first because the code below reads up to index 9. Text after the tenth
  // character is ignored.
  if (date.size() < 10 || date[2] != '-' || date[5] != '-') return 0;
  const auto digits = [&date](std::size_t from, std::size_t count) {
    long value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      // A non-digit gives -1 rather than 0, since "00" is a legitimate reading of two digits.
      if (date[i] < '0' || date[i] > '9') return -1L;
      value = value * 10 + (date[i] - '0');
    }
    return value;
  };
  const long month = digits(0, 2), day = digits(3, 2), year = digits(6, 4);
  if (month < 0 || day < 0 || year < 0) return 0;
  // 03-15-1988 becomes 19880000 + 300 + 15 = 19880315, so a later day always has the larger key.
  return year * 10000 + month * 100 + day;
}

std::string trimmed(std::string text) {
  // For a text of blanks only the search gives npos, and npos + 1 wraps to 0, so everything is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A CSV field: quoted when it holds a comma, a quote or a line end.
std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    // A quote inside the field is doubled: a"b is written as "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string padded(std::string text, std::size_t width, bool right) {
  // A text too wide for its column is kept whole and pushes the rest of the row to the right, so
  // no digit is lost.
  if (text.size() >= width) return text;
  const std::string fill(width - text.size(), ' ');
  return right ? fill + text : text + fill;
}

}  // namespace

std::string studentNumberText(double number) {
  try {
    return decimalText(number);
  } catch (...) {
    // One number that decimalText refuses shows as "?" and does not stop the whole report.
    return "?";
  }
}

StudentRow rowOf(const StudentRecord& record) {
  StudentRow row;
  row.number = studentNumberText(record.recordStudentNumber);
  // A date that dateKey cannot read becomes blank. What remains is ten digits and hyphens, which
  // is why studentsCsv adds it without csvField.
  row.date = dateKey(record.lastSessionDate) != 0 ? record.lastSessionDate.substr(0, 10) : std::string();
  row.lessons = total(record, 5);
  row.right = total(record, 6) + total(record, 12) + total(record, 15);
  row.wrong = total(record, 7) + total(record, 13) + total(record, 16);
  row.unanticipated = total(record, 8);
  row.givenUp = total(record, 9);
  row.score = scoreOf(record).percent;
  return row;
}

std::vector<std::size_t> studentOrder(const RecordFileContents& file, StudentOrder order) {
  std::vector<std::size_t> indexes(file.students.size());
  for (std::size_t i = 0; i < indexes.size(); ++i) indexes[i] = i;
  const auto record = [&file](std::size_t i) -> const StudentRecord& { return file.students[i].record; };
  switch (order) {
    case StudentOrder::Record: break;
    case StudentOrder::Number:
      std::stable_sort(indexes.begin(), indexes.end(), [&](std::size_t a, std::size_t b) {
        const double x = record(a).recordStudentNumber, y = record(b).recordStudentNumber;
        // NaN compares false with every number, which would break the ordering the sort requires.
        // It is therefore placed after all numbers, and two NaNs count as a tie.
        if (std::isnan(x) || std::isnan(y)) return !std::isnan(x) && std::isnan(y);
        return x < y;
      });
      break;
    case StudentOrder::Date:
      std::stable_sort(indexes.begin(), indexes.end(), [&](std::size_t a, std::size_t b) {
        // The key 0 of a missing date is the smallest, so descending order puts those students
        // last.
        return dateKey(record(a).lastSessionDate) > dateKey(record(b).lastSessionDate);
      });
      break;
    case StudentOrder::Score:
      std::stable_sort(indexes.begin(), indexes.end(),
                       [&](std::size_t a, std::size_t b) { return scoreOf(record(a)).percent > scoreOf(record(b)).percent; });
      break;
  }
  return indexes;
}

std::string studentsCsv(const RecordFileContents& file, std::span<const std::size_t> order) {
  std::string csv = "Student number,Last lesson";
  for (const std::string_view name : COUNTER_NAMES) csv += "," + std::string(name);
  csv += ",Score,Text";
  csv += CRLF;
  for (const std::size_t i : order) {
    const StudentRecord& record = file.students[i].record;
    const StudentRow row = rowOf(record);
    csv += csvField(row.number) + "," + row.date;
    for (const std::int16_t value : record.counterTotals) csv += "," + std::to_string(value);
    csv += "," + std::to_string(row.score) + "," + csvField(trimmed(record.registrationText));
    csv += CRLF;
  }
  return csv;
}

std::string studentsTable(const RecordFileContents& file, std::span<const std::size_t> order, std::string_view title) {
  std::string table = std::string(title) + std::string(CRLF);
  for (const std::string& note : file.notes) table += note + std::string(CRLF);
  table += CRLF;
  table += "Number        Last lesson  Lessons  Right  Wrong  Unant.  Gave up  Score  Text";
  table += CRLF;
  for (const std::size_t i : order) {
    const StudentRecord& record = file.students[i].record;
    const StudentRow row = rowOf(record);
    table += padded(row.number, 12, false) + "  " + padded(row.date, 11, false) + "  " +
             padded(std::to_string(row.lessons), 7, true) + "  " + padded(std::to_string(row.right), 5, true) + "  " +
             padded(std::to_string(row.wrong), 5, true) + "  " + padded(std::to_string(row.unanticipated), 6, true) +
             "  " + padded(std::to_string(row.givenUp), 7, true) + "  " + padded(std::to_string(row.score) + "%", 5, true) +
             "  " + trimmed(record.registrationText);
    // An empty text leaves the two column blanks at the end of the row. The erase stops at the "%"
    // of the score at the latest, so it cannot reach into earlier rows.
    table.erase(table.find_last_not_of(' ') + 1);
    table += CRLF;
  }
  return table;
}

}  // namespace ks
