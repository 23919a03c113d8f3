/*
 * Makes a record file from a roster text, as a command with two arguments. runRosterTool hands the
 * paths to writeRecordFile, which reads, parses and converts the whole roster in memory before it
 * touches the record file, so a bad roster leaves the old file as it was. parseRoster collects the
 * mistakes of all lines and raises them together. Failures travel up as exceptions, and
 * runRosterTool turns them into messages and an exit status.
 */
#include "shared/student_roster.h"

#include <fstream>
#include <memory>
#include <iterator>
#include <ostream>
#include <set>

#include "shared/record_file.h"
#include "platform/dos/dos.h"
#include "platform/dos/number_format.h"
#include "platform/error.h"

namespace ks::setup {
namespace {

namespace fs = std::filesystem;

std::string_view trimmed(std::string_view text) {
  // The carriage return counts as a blank, so a roster with CR LF line ends reads like one with
  // LF.
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool isNumber(std::string_view word) {
  if (word.empty()) return false;
  std::size_t digits = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (!(c == '.' || (i == 0 && (c == '-' || c == '+')))) {
      return false;
    }
  }
  // Without a point both searches give npos and so agree; with two points they differ. Thus
  // "12.5", "-3" and ".5" pass, while "1.2.3", "1e5" and a lone "." do not.
  return digits > 0 && word.find('.') == word.rfind('.');
}

// Expects a trimmed line that is not empty, as parseRoster passes it; a leading blank would make
// the first word empty and the line a mistake.
RosterEntry parseLine(std::string_view line, int lineNumber) {
  const auto gap = line.find_first_of(" \t");
  const std::string_view word = line.substr(0, gap);
  if (!isNumber(word)) throw RosterError(lineNumber, "\"" + std::string(word) + "\" is not a student number");
  RosterEntry entry;
  entry.studentNumber = numberValue(word);
  if (gap != std::string_view::npos) entry.text = std::string(trimmed(line.substr(gap)));
  // The size is in bytes, so a letter that UTF-8 writes in two bytes takes two of the places.
  if (entry.text.size() > REGISTRATION_TEXT_LENGTH)
    throw RosterError(lineNumber, "the text after the number is longer than " + std::to_string(REGISTRATION_TEXT_LENGTH) +
                                      " characters");
  return entry;
}

std::string readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::vector<RosterEntry> parseRoster(std::string_view roster) {
  std::vector<RosterEntry> students;
  // Holds values, not spellings: a number written in two ways is a duplicate when numberValue
  // reads both as the same double.
  std::set<double> seen;
  std::vector<std::string> mistakes;
  int lineNumber = 0;
  while (!roster.empty()) {
    const auto end = roster.find('\n');
    const std::string_view line = trimmed(roster.substr(0, end));
    // A last line without a line end finds npos: the rest of the text is taken as the line, and
    // the empty view ends the loop.
    roster = end == std::string_view::npos ? std::string_view{} : roster.substr(end + 1);
    // Counted before blank lines and comments are skipped, so the number in a message is the one
    // an editor shows.
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    const std::string number(trimmed(line.substr(0, line.find_first_of(" \t"))));
    try {
      RosterEntry entry = parseLine(line, lineNumber);
      // The lookup takes the first record that holds a number, so a second one could never be used.
      if (!seen.insert(entry.studentNumber).second) throw RosterError(lineNumber, "student number " + number + " is listed twice");
      students.push_back(std::move(entry));
    } catch (const RosterError& error) {
      // Caught inside the loop so that the following lines are still checked; nothing is returned
      // once a mistake is noted.
      mistakes.insert(mistakes.end(), error.mistakes().begin(), error.mistakes().end());
    }
  }
  if (!mistakes.empty()) throw RosterError(std::move(mistakes));
  return students;
}

std::vector<std::uint8_t> recordFileBytes(const std::vector<RosterEntry>& students) {
  std::vector<StudentRecord> records;
  for (const RosterEntry& student : students) records.push_back(newStudentRecord(student.studentNumber, student.text));
  return newRecordFileBytes(records);
}

void writeRecordFile(const fs::path& roster, const fs::path& recordFile) {
  std::vector<std::uint8_t> bytes;
  try {
    const std::vector<RosterEntry> students = parseRoster(readWhole(roster));
    if (students.size() > static_cast<std::size_t>(MAX_REGISTERED))
      throw std::runtime_error(roster.string() + ": " + std::to_string(students.size()) + " students, more than the " +
                               std::to_string(MAX_REGISTERED) + " a lesson can find");
    bytes = recordFileBytes(students);
  } catch (const SystemError&) {
    // A RosterError is no SystemError and passes through here to the caller with its list of
    // mistakes.
    throw std::runtime_error(roster.string() + ": a student number is too large for the record file");
  }
  // Presenters may be adding lessons to the old file: its count's record is held exclusive
  // until the new file has taken its place, so none of them is cut off half way, and each finds
  // the new file when it next looks.
  std::unique_ptr<RandomFile> old;
  // Declared after the file and so destroyed before it: the lock goes first, then the file it was
  // taken on. Both last until the function ends, after the replacement.
  RecordLock oldCount;
  std::error_code missing;
  // The error_code form does not throw when the path is missing; the result is false and the new
  // file is written without a lock.
  if (fs::is_regular_file(recordFile, missing)) {
    try {
      old = std::make_unique<RandomFile>(recordFile, STUDENT_RECORD_LENGTH);
      oldCount = old->lock(1, LockKind::Exclusive);
    } catch (const RecordLocked&) {
      throw std::runtime_error(recordFile.string() + " is in use by a lesson; try again in a moment");
    } catch (const SystemError&) {
      // A file that cannot be opened for writing is replaced all the same (the rename decides).
    }
  }
  try {
    FileReplacement::replaceWhole(recordFile, bytes);
  } catch (const SystemError& error) {
    throw std::runtime_error("cannot write " + recordFile.string() + ": " + error.what());
  }
}

int runRosterTool(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) {
    err << ROSTER_TOOL_USAGE;
    return 2;
  }
  const fs::path roster(args[0]);
  const fs::path recordFile(args[1]);
  try {
    writeRecordFile(roster, recordFile);
    out << recordFile.string() << ": the students of " << roster.string() << "\n";
    return 0;
  } catch (const RosterError& error) {
    // Caught ahead of std::exception, its base, so that each mistake gets its own line with the
    // program and roster named. what() would give that prefix to the first one only.
    for (const std::string& mistake : error.mistakes()) err << "ks-roster: " << roster.string() << ": " << mistake << "\n";
  } catch (const std::exception& error) {
    err << "ks-roster: " << error.what() << "\n";
  }
  return 1;
}

}  // namespace ks::setup
