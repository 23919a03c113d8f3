#include <iostream>
#include <string_view>
#include <vector>

#include "tools/lesson/lesson_tool.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  return ks::lesson::runLessonTool(args, std::cout, std::cerr);
}
