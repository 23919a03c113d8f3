#pragma once
// ks-picture: PNG images into picture files for a graphic mode of the colour adapter, and
// picture files back into PNG images as the PC shows them.
#include <ostream>
#include <span>
#include <string_view>

namespace ks {

// Status 0 done, 1 a file that could not be read or written, 2 a wrong command line.
int runPictureTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace ks
