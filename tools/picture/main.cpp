/*
 * Hands the command line to answerCommandLine first, and runs the converter only when that gives
 * no exit status of its own.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "programs/command_line.h"
#include "tools/picture/picture_tool.h"

int main(int argc, char** argv) {
  const ks::ProgramInfo KS_PICTURE{"ks-picture", "The picture converter: PNG images into picture files of the colour adapter's graphic\n"
                                                     "modes, and picture files back into PNG images as the PC shows them.",
                                       ks::PICTURE_TOOL_USAGE, {"--high", "--palette", "--background", "--dither", "--monitor"}};
  if (const auto status = ks::answerCommandLine(KS_PICTURE, argc, argv)) return *status;
  // The program's name is left out; the views point into argv, which outlives the run.
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return ks::runPictureTool(args, std::cout, std::cerr);
}
