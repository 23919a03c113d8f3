/*
 * Hands kslesson's command line to answerCommandLine and, when that gives no exit status, passes
 * the words to runLessonTool with the standard streams.
 */
#include <iostream>
#include <span>
#include <string_view>
#include <vector>

#include "programs/command_line.h"
#include "tools/lesson/lesson_tool.h"

int main(int argc, char** argv) {
  const ks::ProgramInfo KSLESSON{"kslesson", "The lesson compiler: lesson sources into lessons and their index, lessons back into\n"
                                                 "source, and the Preparer's check of a lesson.", ks::lesson::LESSON_TOOL_USAGE, {"--force"}};
  if (const auto status = ks::answerCommandLine(KSLESSON, argc, argv)) return *status;
  // argv[0], the program's name, is dropped because runLessonTool expects only what follows it.
  std::vector<std::string_view> args(argv + 1, argv + argc);
  return ks::lesson::runLessonTool(args, std::cout, std::cerr);
}
