#pragma once
// How the colour monitor's picture moves with the CRT controller's sync registers (2 and 7),
// which the programs write to centre it. The same on every display that shows the colour
// adapter: the terminal moves its character cells, the window its pixels.
#include <cstdint>

namespace ks {

// The centring values the programs treat as the middle. Each step away moves the picture one
// character cell: a lower horizontal value moves it right, a lower vertical value moves it down,
// as on the monitor. A register never written (0) leaves the picture in the middle.
constexpr int CENTRE_HORIZONTAL_SYNC = 44;
constexpr int CENTRE_VERTICAL_SYNC = 28;

struct PictureShift {
  int columns = 0;  // to the right
  int rows = 0;     // down
  bool operator==(const PictureShift&) const = default;
};

constexpr PictureShift shiftOf(std::uint8_t horizontalSync, std::uint8_t verticalSync) {
  PictureShift shift;
  if (horizontalSync != 0) shift.columns = CENTRE_HORIZONTAL_SYNC - horizontalSync;
  if (verticalSync != 0) shift.rows = CENTRE_VERTICAL_SYNC - verticalSync;
  return shift;
}

}  // namespace ks
