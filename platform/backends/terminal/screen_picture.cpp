/*
 * Builds the picture of an adapter's text screen, centred in the terminal with the border colour
 * around it, or a message when the terminal is too small. composeScreen checks the size before it
 * places anything, because neither the placement nor the picture's cell access checks bounds.
 * Adapter rows and columns count from 1, those of the picture from 0.
 */
#include "platform/backends/terminal/screen_picture.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace ks {
namespace {

struct Placement {
  int top = 0;
  int left = 0;
};

// Both spare counts must be 0 or more, as std::clamp needs its lower bound not above the upper
// one. With 100 columns and a width of 80 there are 20 spare, so the screen starts at column 10; a
// shift of -15 stops at 0 and keeps it whole.
Placement placeScreen(int width, TerminalSize size, PictureShift shift) {
  const int spareColumns = size.columns - width;
  const int spareRows = size.rows - SCREEN_ROWS;
  return {std::clamp(spareRows / 2 + shift.rows, 0, spareRows),
          std::clamp(spareColumns / 2 + shift.columns, 0, spareColumns)};
}

PictureCursor cursorOf(const AdapterScreen& screen, Adapter adapter, Placement at) {
  PictureCursor cursor;
  const bool onScreen = screen.cursorRow >= 1 && screen.cursorRow <= SCREEN_ROWS && screen.cursorColumn >= 1 &&
                        screen.cursorColumn <= screen.width;
  // The default cursor is hidden, so one that is switched off or outside the screen is not drawn.
  if (!screen.cursorVisible || !onScreen) return cursor;
  cursor.visible = true;
  cursor.row = at.top + screen.cursorRow - 1;
  cursor.column = at.left + screen.cursorColumn - 1;
  cursor.look = cursorLookOf(screen.cursorStart, screen.cursorStop,
                             adapter == Adapter::Mono ? MONO_CELL_LINES : COLOUR_CELL_LINES);
  return cursor;
}

// With width 10, "Please make this" breaks after "Please", since 6 + 1 + 4 is 11, and "make this"
// fits with 9. A word longer than the width stays whole on its own line, and the caller cuts it.
std::vector<std::string> wrapWords(std::string_view text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    const std::string_view word = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

CursorLook cursorLookOf(int start, int stop, int cellLines) {
  const int lines = stop >= start ? stop - start + 1 : cellLines;
  // More than a quarter of the cell makes a block: of 8 lines, 2 are still an underline and 3 a
  // block.
  return lines * 4 > cellLines ? CursorLook::Block : CursorLook::Underline;
}

Picture composeScreen(const Console& console, Adapter adapter, TerminalSize size) {
  const AdapterScreen& screen = console.screen(adapter);
  const int width = std::clamp(screen.width, 1, MAX_COLUMNS);
  if (size.columns < width || size.rows < SCREEN_ROWS) return composeTooSmall(size, width, SCREEN_ROWS);

  const ScreenLook look = screenLookOf(adapter, screen);
  const Rgb frame = borderColour(screen.border, look);
  // Foreground and background are both the border colour, so cells the screen does not cover show
  // as plain border.
  Picture picture(size, PictureCell{U' ', CellLook{frame, frame}});
  PictureShift shift;
  if (adapter == Adapter::Colour) shift = shiftOf(console.crtRegister(2), console.crtRegister(7));
  const Placement at = placeScreen(width, size, shift);
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= width; ++column) {
      const Cell cell = screen.at(row, column);
      picture.at(at.top + row - 1, at.left + column - 1) = {CP437_GLYPHS[cell.ch], lookOf(cell.attr, look)};
    }
  }
  picture.cursor = cursorOf(screen, adapter, at);
  return picture;
}

Picture composeTooSmall(TerminalSize size, int neededColumns, int neededRows) {
  Picture picture(size);
  const std::string text = "Please make this terminal larger. The screen needs " + std::to_string(neededColumns) +
                           " x " + std::to_string(neededRows) + " characters; the terminal has " +
                           std::to_string(size.columns) + " x " + std::to_string(size.rows) + ".";
  const std::vector<std::string> lines = wrapWords(text, std::max(size.columns, 1));
  // Lines that do not fit are dropped here and long ones cut below, so each write stays inside the
  // picture even when the terminal has no rows or columns.
  const int shown = std::min(static_cast<int>(lines.size()), size.rows);
  const int top = (size.rows - shown) / 2;
  for (int i = 0; i < shown; ++i) {
    const std::string& line = lines[i];
    const int length = std::min(static_cast<int>(line.size()), size.columns);
    const int left = (size.columns - length) / 2;
    // The message is plain ASCII, so each byte is also its Unicode code point.
    for (int c = 0; c < length; ++c) picture.at(top + i, left + c).glyph = static_cast<unsigned char>(line[c]);
  }
  return picture;
}

}  // namespace ks
