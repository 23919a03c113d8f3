#pragma once
// The ks-setup program: ks-setup [--home DIR] --bin BUILD_DIR --courses COURSE_DIR
#include <iosfwd>
#include <span>
#include <string_view>

namespace ks::setup {

// args are the words after the program's name. Returns the exit status: 0 done (the machine
// made or kept), 1 the machine folder could not be made, 2 the command line was wrong.
int runSetupTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace ks::setup
