#pragma once
// An adapter's text screen as a terminal of a given size shows it: the screen centred, the
// border colour filling the rest, the picture moved by the CRT controller's sync values, and a
// plain request to enlarge the terminal when the screen does not fit.
#include <cstdint>

#include "platform/backends/terminal/picture.h"
#include "platform/console/console.h"
#include "platform/console/crt_centring.h"

namespace ks {

// The scan lines of a character cell on each adapter, for the cursor's shape.
constexpr int MONO_CELL_LINES = 14;
constexpr int COLOUR_CELL_LINES = 8;
CursorLook cursorLookOf(int start, int stop, int cellLines);

Picture composeScreen(const Console& console, Adapter adapter, TerminalSize size);

// The message shown in place of the screen when the terminal is too small for it.
Picture composeTooSmall(TerminalSize size, int neededColumns, int neededRows);

}  // namespace ks
