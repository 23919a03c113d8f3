#include <iostream>
#include <span>
#include <string_view>
#include <vector>

#include "tools/lesson/check_tool.h"
#include "programs/command_line.h"
#include "tools/lesson/lesson_tool.h"

int main(int argc, char** argv) {
  const ks::ProgramInfo KSLESSON{"kslesson", "The lesson compiler: lesson sources into lessons and their index, lessons back into\n"
                                                 "source, and the Preparer's check of a lesson.", ks::lesson::LESSON_TOOL_USAGE, {}};
  if (const auto status = ks::answerCommandLine(KSLESSON, argc, argv)) return *status;
  std::vector<std::string_view> args(argv + 1, argv + argc);
  // The check is the Preparer's, which is built over the compiler.
  if (!args.empty() && args[0] == "check") return ks::runCheckCommand(std::span(args).subspan(1), std::cout, std::cerr);
  return ks::lesson::runLessonTool(args, std::cout, std::cerr);
}
