/*
 * Hands the command line first to answerCommandLine, which may settle the run with an exit status
 * of its own, and otherwise passes the words after the program's name to runRosterTool.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "programs/command_line.h"
#include "shared/student_roster.h"

int main(int argc, char** argv) {
  const ks::ProgramInfo KS_ROSTER{"ks-roster", "The roster tool: a course's student record file written from a list of students.",
                                      ks::setup::ROSTER_TOOL_USAGE, {}};
  if (const auto status = ks::answerCommandLine(KS_ROSTER, argc, argv)) return *status;
  std::vector<std::string_view> args(argv + 1, argv + argc);
  return ks::setup::runRosterTool(args, std::cout, std::cerr);
}
