#include <iostream>
#include <span>
#include <string_view>
#include <vector>

#include "instructor/preparer/check_tool.h"
#include "tools/lesson/lesson_tool.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  // The check is the Preparer's, which is built over the compiler.
  if (!args.empty() && args[0] == "check") return ks::runCheckCommand(std::span(args).subspan(1), std::cout, std::cerr);
  return ks::lesson::runLessonTool(args, std::cout, std::cerr);
}
