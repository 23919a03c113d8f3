#include <iostream>
#include <string_view>
#include <vector>

#include "tools/setup/setup_tool.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  return ks::setup::runSetupTool(args, std::cout, std::cerr);
}
