#include <iostream>
#include <string_view>
#include <vector>

#include "tools/setup/student_roster.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  return ks::setup::runRosterTool(args, std::cout, std::cerr);
}
