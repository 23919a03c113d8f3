/*
 * Lets answerCommandLine settle the run if it returns a status, and otherwise hands the words
 * after the program's name to runSetupTool, whose result becomes the exit status.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "programs/command_line.h"
#include "tools/setup/setup_tool.h"

int main(int argc, char** argv) {
  const ks::ProgramInfo KS_SETUP{"ks-setup", "The machine set-up: makes the machine folder the programs run on, with the sample\n"
                                                 "course on drive B; without options, from the programs and course installed with it.",
                                     ks::setup::SETUP_TOOL_USAGE, {"--home", "--bin", "--courses", "--classroom", "--passphrase-file"}};
  // An empty optional means that the command line was not answered here and the set-up should go
  // on.
  if (const auto status = ks::answerCommandLine(KS_SETUP, argc, argv)) return *status;
  std::vector<std::string_view> args(argv + 1, argv + argc);
  return ks::setup::runSetupTool(args, std::cout, std::cerr);
}
