/*
 * Finds the student record files that the lessons of a drive name, lets the instructor pick one
 * and loads it for the student list. runReporter loops through chooseRecordFile, loadRecordFile
 * and studentListScreen, with the Reporter object holding the file, its contents and the order and
 * selection shown. The names come from the first record of each lesson, read by registrationOf and
 * gathered by recordFilesOfDrive.
 */
#include "instructor/reporter/reporter.h"

#include <algorithm>
#include <set>

#include "instructor/common/instructor_program.h"
#include "lesson/lesson_format.h"
#include "platform/error.h"
#include "screens/keys.h"
#include "screens/pointer_list.h"
#include "screens/screen_writing.h"

namespace ks {
namespace {

constexpr std::string_view TITLE = "Kestrune Reporter";
constexpr std::size_t MAX_LISTED = 3 * 9;  // the pointer list's rows 13 to 21

// The first comma-separated field of a lesson's first record, as the front end reads it.
std::optional<std::string> registrationOf(const Dos& dos, const std::string& lesson) {
  const std::vector<std::uint8_t> bytes = dos.readBytes(lesson);
  // Looks at no more than one record's length, and at less when the lesson is shorter, so the
  // range stays inside the bytes read.
  std::string first(bytes.begin(), bytes.begin() + static_cast<long>(std::min<std::size_t>(bytes.size(), MAX_LESSON_RECORD_LENGTH)));
  if (!first.starts_with(REGISTRATION_MARK)) return std::nullopt;
  const std::size_t end = first.find_first_of(",\r\n");
  first = first.substr(REGISTRATION_MARK.size(), end == std::string::npos ? std::string::npos : end - REGISTRATION_MARK.size());
  // Drops the blanks at the end, so "SCORES  " becomes "SCORES". For a name of blanks alone the
  // search gives npos, npos + 1 is 0, and the whole text is erased, which the empty test below
  // turns into no name.
  first.erase(first.find_last_not_of(' ') + 1);
  first = first.substr(0, REGISTRATION_NAME_LENGTH);
  if (first.empty()) return std::nullopt;
  return first;
}

// Esc or F10 at the list leads back to the drive question, and only there does it return nothing.
// A failed read or a drive without record files asks for the drive again too.
std::optional<std::string> chooseRecordFile(Reporter& reporter) {
  for (;;) {
    titledScreen(reporter, TITLE);
    const std::optional<char> drive = askDrive(reporter, 5, "Which drive holds the course?", reporter.courseDrive, "for the main menu");
    if (!drive) return std::nullopt;
    reporter.courseDrive = *drive;
    std::vector<std::string> files;
    const bool read = withRetry(reporter, std::string("read the lessons of drive ") + *drive + ":", false,
                                [&] { files = recordFilesOfDrive(reporter.pc.dos, *drive); });
    if (!read) continue;
    if (files.empty()) {
      showMessage(reporter, TITLE,
                  {std::string("No lesson on drive ") + *drive + ": keeps", "student records.", "",
                   "A lesson keeps them when its first", "record names its record file."});
      continue;
    }
    // Names past the 27th in sorted order are not offered.
    if (files.size() > MAX_LISTED) files.resize(MAX_LISTED);
    titledScreen(reporter, TITLE);
    const int column = reporter.settings.messageColumn;
    writeAt(reporter, 5, column, std::string("Record files of the lessons on ") + *drive + ":");
    pointAtOneLines(reporter, 7);
    writeAt(reporter, 10, column, "Esc or F10: another drive.");
    showListNames(reporter, files);
    // The pointer counts from 1, hence the - 1 when it picks from files.
    int pointer = 1;
    for (;;) {
      movePointer(reporter, pointer, static_cast<int>(files.size()), true);
      if (reporter.prompt.keyCode == key::ENTER) return std::string(1, *drive) + ":" + files[static_cast<std::size_t>(pointer - 1)];
      if (isLeavingKey(reporter)) break;
      beep(reporter);  // F9
    }
  }
}

}  // namespace

// Several lessons may share a record file; the set keeps each name once and in sorted order. A
// name counts only when its file is on the drive.
std::vector<std::string> recordFilesOfDrive(const Dos& dos, char drive) {
  std::set<std::string> names;
  const std::string prefix = std::string(1, drive) + ":";
  for (const std::string& lesson : dos.list(prefix + "*.CBT")) {
    std::optional<std::string> name;
    try {
      name = registrationOf(dos, prefix + lesson);
      if (name && dos.exists(prefix + *name)) names.insert(*name);
    } catch (const SystemError& error) {
      // Only a bad file name skips the lesson and goes on. Other errors leave the function, so
      // that withRetry in chooseRecordFile can ask and repeat the whole listing.
      if (error.code() != ERR_BAD_FILE_NAME) throw;  // a registration record no DOS name answers
    }
  }
  return {names.begin(), names.end()};
}

// Contents, order and selection change only after the bytes are in, so giving up at the prompt
// leaves them as they were.
bool loadRecordFile(Reporter& reporter) {
  std::vector<std::uint8_t> bytes;
  if (!withRetry(reporter, "read the record file " + reporter.recordFile, false,
                 [&] { bytes = reporter.pc.dos.readBytes(reporter.recordFile); }))
    return false;
  reporter.contents = readRecordFile(bytes);
  reporter.shown = studentOrder(reporter.contents, reporter.order);
  // Keeps the selection inside the list: with 9 selected and 7 students shown it becomes 6, and an
  // empty list gets 0.
  if (reporter.selected >= reporter.shown.size()) reporter.selected = reporter.shown.empty() ? 0 : reporter.shown.size() - 1;
  return true;
}

int runReporter(Pc& pc) {
  Reporter reporter(pc);
  startInstructorScreens(reporter);
  for (;;) {
    const std::optional<std::string> file = chooseRecordFile(reporter);
    if (!file) returnToMainMenu(reporter);
    reporter.recordFile = *file;
    // A newly chosen file starts in record order at the first student, with no status text from
    // the file before.
    reporter.order = StudentOrder::Record;
    reporter.selected = 0;
    reporter.status.clear();
    if (loadRecordFile(reporter)) studentListScreen(reporter);
  }
}

}  // namespace ks
