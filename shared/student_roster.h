#pragma once
// A course's record file made from a roster an instructor can read and write: one student a
// line, the student number and then, optionally, the text the record keeps for the instructor
// (a name, a class). Lines starting with # are comments; blank lines do not count.
//
//   # Evening class, autumn term
//   1001 Robin Fairweather
//   1002 Sam Oakley
//
// The record file holds the count in record 1 and one record per student after it, each
// with no lesson taken yet: no date, all totals 0.
#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shared/student_record.h"

namespace ks::setup {

// What the program says of its command line when it is wrong, and with --help.
inline constexpr std::string_view ROSTER_TOOL_USAGE =
    "usage: ks-roster ROSTER RECORD_FILE\n"
    "  Writes a course's student record file from a roster: one student a line, the student\n"
    "  number and then the text kept in the record (up to 20 characters); # starts a comment.\n";

// The mistakes of a roster, each as "line 3: ..." with the number of the line (from 1) that
// holds it, in line order; what() gives them one a line.
class RosterError : public std::runtime_error {
 public:
  RosterError(int line, const std::string& message) : RosterError(std::vector<std::string>{lineText(line, message)}) {}
  explicit RosterError(std::vector<std::string> mistakes) : std::runtime_error(joined(mistakes)), mistakes_(std::move(mistakes)) {}
  const std::vector<std::string>& mistakes() const noexcept { return mistakes_; }
  static std::string lineText(int line, const std::string& message) { return "line " + std::to_string(line) + ": " + message; }

 private:
  static std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
  }
  std::vector<std::string> mistakes_;
};

struct RosterEntry {
  double studentNumber = 0;
  std::string text;  // up to REGISTRATION_TEXT_LENGTH characters
};

// Raises RosterError, with every mistake of the roster, for lines without a number, a text too
// long or a number listed twice.
std::vector<RosterEntry> parseRoster(std::string_view roster);
// The bytes of the record file: 72 bytes a record.
std::vector<std::uint8_t> recordFileBytes(const std::vector<RosterEntry>& students);
// Reads the roster and writes the record file, replacing it whole or not at all. Raises
// RosterError, and std::runtime_error when a file cannot be read or written.
void writeRecordFile(const std::filesystem::path& roster, const std::filesystem::path& recordFile);

// The ks-roster program: ks-roster ROSTER RECORD_FILE. Returns 0, 1 for a bad roster or a
// file that cannot be written, 2 for a wrong command line.
int runRosterTool(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

}  // namespace ks::setup
