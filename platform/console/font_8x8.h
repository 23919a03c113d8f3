#pragma once
// The 8 x 8 character shapes of code page 437 with which the colour adapter draws text in its
// graphic modes: row 0 at the top, the leftmost dot in bit 7. Made at build time from a console
// font of the Linux console (tools/font).
#include <array>
#include <cstdint>

namespace ks {

extern const std::array<std::array<std::uint8_t, 8>, 256> FONT_8X8;

}  // namespace ks
