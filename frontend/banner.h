#pragma once
// The artwork at the top of the opening screen: a kestrel over the name, drawn in lower half
// blocks. '#' marks a block; the rows are built into screen text at start-up.
#include <array>
#include <string>
#include <string_view>

namespace ks {

constexpr int BANNER_WIDTH = 37;

inline constexpr std::array<std::string_view, 8> BANNER_PICTURE = {
    "     #########   ###   #########     ",
    "          #################          ",
    "   # # ### ### ### ##  # # ### ###   ",
    "   # # #   #    #  # # # # # # #     ",
    "   ##  ##  ###  #  ##  # # # # ##    ",
    "   # # #     #  #  # # # # # # #     ",
    "   # # ### ###  #  # # ### # # ###   ",
    "#####################################",
};

// The eight banner rows of 37 characters, blanks and character 220.
std::array<std::string, 8> bannerRows();

}  // namespace ks
