#include <functional>
#include <optional>
#include <vector>

#include "instructor/common/instructor_program.h"
#include "instructor/reporter/reporter.h"
#include "platform/error.h"
#include "screens/keys.h"
#include "screens/number_input.h"
#include "screens/screen_writing.h"

namespace ks {
namespace {

constexpr std::size_t NUMBER_LENGTH = 16;

// Nothing is written to a file the Reporter could not read whole.
bool writable(Reporter& r) {
  if (r.contents.whole) return true;
  r.status = "The file could not be read whole: it is not changed (F9: notes).";
  return false;
}

constexpr int WAITING_ROW = 12;

// Decides the change on the file as it is at that moment, under the lock that keeps lessons
// ending on other machines out, and writes it, on the disk, under the write-protect and retry
// prompts; then reads the file again, so that the screen shows what the disk holds. Students are
// found by their numbers, since others may have moved them meanwhile. While a lesson ending
// elsewhere holds the file, the instructor is told why nothing happens.
void apply(Reporter& r, const RecordChange& change, const std::string& done) {
  std::size_t changed = 0;
  const auto waiting = [&r] { writeAt(r, WAITING_ROW, r.settings.messageColumn, "Waiting for the student records..."); };
  const bool written = withRetry(r, "write the record file " + r.recordFile, true, [&] {
    changed = changeRecordFile(r.pc.dos, r.recordFile, change, waiting).writes.size();
  });
  loadRecordFile(r);
  r.status = written && changed > 0 ? done : "Nothing was changed.";
}

// The change of one student, found by number in the file as it is now.
RecordChange ofStudent(double number, std::vector<RecordWrite> (*change)(const RecordFileContents&, std::size_t)) {
  return [number, change](const RecordFileContents& now) {
    const std::optional<std::size_t> at = findStudent(now, number);
    return at ? change(now, *at) : std::vector<RecordWrite>{};
  };
}

double selectedStudent(const Reporter& r) { return r.contents.students[r.shown[r.selected]].record.recordStudentNumber; }

std::string selectedNumber(const Reporter& r) { return studentNumberText(selectedStudent(r)); }

}  // namespace

void registerScreen(Reporter& r) {
  if (!writable(r)) return;
  const int column = r.settings.messageColumn;
  for (;;) {
    titledScreen(r, "Register a student");
    writeAt(r, 5, column, "Student number:");
    r.pc.console.locate(6, column);
    const std::optional<std::string> typed = typeLine(r, NUMBER_LENGTH);
    if (!typed) return;
    const std::optional<double> number = numberEntry(*typed);
    if (!number) {
      beep(r);
      continue;
    }
    if (findStudent(r.contents, *number)) {
      r.status = "Student " + studentNumberText(*number) + " is registered already.";
      return;
    }
    if (r.contents.registeredCount >= MAX_REGISTERED) {
      r.status = "The file holds as many students as it can.";
      return;
    }
    std::vector<RecordWrite> writes;
    try {
      writes = registerStudent(r.contents, *number, "");
    } catch (const SystemError&) {
      beep(r);  // too large for the record's number: typed again
      continue;
    }
    writeAt(r, 8, column, "Name or class (up to 20 characters):");
    r.pc.console.locate(9, column);
    const std::optional<std::string> text = typeLine(r, REGISTRATION_TEXT_LENGTH);
    if (!text) return;
    apply(
        r, [&](const RecordFileContents& now) { return registerStudent(now, *number, *text); },
        "Student " + studentNumberText(*number) + " is registered.");
    return;
  }
}

void removeScreen(Reporter& r) {
  if (r.shown.empty() || !writable(r)) return;
  const std::string number = selectedNumber(r);
  titledScreen(r, "Remove a student");
  if (!confirm(r, 5, "Remove student " + number + " and all of the totals?")) return;
  apply(r, ofStudent(selectedStudent(r), removeStudent), "Student " + number + " is removed.");
}

void resetScreen(Reporter& r) {
  if (r.shown.empty() || !writable(r)) return;
  const std::string number = selectedNumber(r);
  titledScreen(r, "Reset a student");
  if (!confirm(r, 5, "Set every total of student " + number + " to 0?")) return;
  apply(r, ofStudent(selectedStudent(r), resetStudent), "The totals of student " + number + " are 0.");
}

void reportScreen(Reporter& r) {
  titledScreen(r, "Report");
  const std::optional<char> drive = askDrive(r, 5, "Which drive gets the report?", r.courseDrive, "to give it up");
  if (!drive) return;
  std::string base = r.recordFile.substr(2);
  base = base.substr(0, base.find('.'));
  const std::string csvName = std::string(1, *drive) + ":" + base + ".CSV";
  const std::string tableName = std::string(1, *drive) + ":" + base + ".TXT";
  const std::string csv = studentsCsv(r.contents, r.shown);
  const std::string table = studentsTable(r.contents, r.shown, "Students of " + r.recordFile);
  const auto bytes = [](const std::string& text) { return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()); };
  const bool written = withRetry(r, "write the report on drive " + std::string(1, *drive) + ":", true, [&] {
    r.pc.dos.writeBytes(csvName, bytes(csv));
    r.pc.dos.writeBytes(tableName, bytes(table));
  });
  r.status = written ? "Report written: " + csvName + " and " + tableName + "." : "No report was written.";
}

}  // namespace ks
