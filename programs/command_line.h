#pragma once
// What every Kestrune program answers on its command line before it does anything else: --help
// (usage, the machine folder in use, where the manual is) and --version, both without a
// terminal, and an option it does not know, which is refused on standard error with status 2.
#include <filesystem>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <string_view>

namespace ks {

struct ProgramInfo {
  std::string_view name;         // as it is typed: ksmenu
  std::string_view description;  // what the program is for, in a sentence or two
  // The program's own usage lines. Empty: the program takes no arguments at all.
  std::string_view usage;
  // The options the program's own parser knows; any other word starting with "-" is refused.
  std::initializer_list<std::string_view> options;
  // Whether the program runs on a machine folder (KESTRUNE_HOME); a server that serves folders
  // named on its command line does not, and its help names none.
  bool machineFolder = true;
};

inline constexpr int STATUS_COMMAND_LINE = 2;

// The status to end with when the command line asked for help or the version, or was wrong;
// nothing when the program should go on and run. Words after "--" are left to the program.
std::optional<int> answerCommandLine(const ProgramInfo& program, int argc, const char* const* argv,
                                     std::ostream& out, std::ostream& err);
// The same on the standard streams.
std::optional<int> answerCommandLine(const ProgramInfo& program, int argc, const char* const* argv);

// The folder this program's binary is in (the build folder, or bin/ of an installation).
std::filesystem::path programFolder();
// The manual's first page: the installed one beside bin/, else the source tree's.
std::filesystem::path manualPage();

}  // namespace ks
