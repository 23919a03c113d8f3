#pragma once
// An adapter's text screen as a terminal of a given size shows it: the screen centred, the
// border colour filling the rest, the picture moved by the CRT controller's sync values, and a
// plain request to enlarge the terminal when the screen does not fit.
#include <cstdint>

#include "platform/backends/terminal/picture.h"
#include "platform/console/console.h"

namespace ks {

// The centring values the programs treat as the middle (registers 2 and 7 of the CRT
// controller). Each step away moves the picture one character cell: a lower horizontal value
// moves it right, a lower vertical value moves it down, as on the monitor. A register never
// written (0) leaves the picture in the middle.
constexpr int CENTRE_HORIZONTAL_SYNC = 44;
constexpr int CENTRE_VERTICAL_SYNC = 28;

struct PictureShift {
  int columns = 0;  // to the right
  int rows = 0;     // down
};
PictureShift shiftOf(std::uint8_t horizontalSync, std::uint8_t verticalSync);

// The scan lines of a character cell on each adapter, for the cursor's shape.
constexpr int MONO_CELL_LINES = 14;
constexpr int COLOUR_CELL_LINES = 8;
CursorLook cursorLookOf(int start, int stop, int cellLines);

Picture composeScreen(const Console& console, Adapter adapter, TerminalSize size);

// The message shown in place of the screen when the terminal is too small for it.
Picture composeTooSmall(TerminalSize size, int neededColumns, int neededRows);

}  // namespace ks
