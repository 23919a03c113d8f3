#pragma once
// ks-picture: PNG images into picture files for a graphic mode of the colour adapter, and
// picture files back into PNG images as the PC shows them.
#include <ostream>
#include <span>
#include <string_view>

namespace ks {

// What the program says of its command line when it is wrong, and with --help.
inline constexpr std::string_view PICTURE_TOOL_USAGE =
    "usage: ks-picture to-picture IMAGE.png PICTURE [options] [--dither]\n"
    "       ks-picture to-png PICTURE IMAGE.png [options] [--monitor]\n"
    "options: --high (640 x 200, two colours; else 320 x 200, four colours),\n"
    "         --palette 0|1 (green, red, brown or cyan, magenta, white; 1 unless given),\n"
    "         --background 0-15 (0 unless given)\n"
    "--dither: ordered dithering instead of the nearest colour alone\n"
    "--monitor: the PNG stretched to 640 x 480, as the monitor shows the picture\n";

// Status 0 done, 1 a file that could not be read or written, 2 a wrong command line.
int runPictureTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace ks
