#pragma once
// The 8 x 14 character shapes of code page 437 that the monochrome display draws in its 9 x 14
// cells: row 0 at the top, the leftmost dot in bit 7. Made at build time from a console font of
// the Linux console (tools/font).
#include <array>
#include <cstdint>

namespace ks {

extern const std::array<std::array<std::uint8_t, 14>, 256> FONT_8X14;

}  // namespace ks
