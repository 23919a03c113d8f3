#include <iostream>
#include <string_view>
#include <vector>

#include "tools/picture/picture_tool.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return ks::runPictureTool(args, std::cout, std::cerr);
}
