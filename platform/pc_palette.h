#pragma once
// The PC's sixteen colours as the colour monitor shows them, the shades of grey of a monitor
// without colour, and the monochrome display's phosphor.
#include <array>
#include <cstdint>

namespace ks {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

// In the PC order: black, blue, green, cyan, red, magenta, brown, white, then the bright ones.
// Brown is dark yellow with its green halved, as the colour monitor shows it.
constexpr std::array<Rgb, 16> PC_COLOURS = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// A colour as a monitor without colour shows it: its brightness alone.
constexpr Rgb greyOf(Rgb colour) {
  const int luma = (299 * colour.r + 587 * colour.g + 114 * colour.b + 500) / 1000;
  const auto level = static_cast<std::uint8_t>(luma);
  return {level, level, level};
}

constexpr Rgb MONO_BLACK{0x00, 0x00, 0x00};
constexpr Rgb MONO_NORMAL{0xAA, 0xAA, 0xAA};
constexpr Rgb MONO_BRIGHT{0xFF, 0xFF, 0xFF};

}  // namespace ks
