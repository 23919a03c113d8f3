#include "platform/backends/terminal/graphic_blocks.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/pc_palette.h"

namespace ks {
namespace {

constexpr char32_t UPPER_HALF = U'\u2580';
constexpr int ASPECT_WIDTH = 4, ASPECT_HEIGHT = 3;

bool isBlank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 0xFF; }

// The colour of the frame's pixel at the centre of a half cell.
std::uint8_t sample(const GraphicFrame& frame, const BlockArea& area, int column, int half) {
  const int x = (2 * column + 1) * frame.width / (2 * area.columns);
  const int y = (2 * half + 1) * frame.height / (4 * area.rows);
  return frame.at(std::min(x, frame.width - 1), std::min(y, frame.height - 1));
}

// Runs of text on a row stand at the cell where their first character's column falls.
void writeTextRow(Picture& picture, const AdapterScreen& screen, const BlockArea& area, int row, CellLook look) {
  const int terminalRow = area.top + ((row - 1) * 8 + 4) * area.rows / GRAPHIC_LINES;
  int column = 1;
  while (column <= screen.width) {
    if (isBlank(screen.at(row, column).ch)) {
      ++column;
      continue;
    }
    int at = area.left + (column - 1) * area.columns / screen.width;
    // A run goes on over single blanks, so words of one prompt stay together.
    while (column <= screen.width && at < area.left + area.columns) {
      const std::uint8_t ch = screen.at(row, column).ch;
      const bool ends = isBlank(ch) && (column == screen.width || isBlank(screen.at(row, column + 1).ch));
      if (ends) break;
      picture.at(terminalRow, at++) = PictureCell{CP437_GLYPHS[ch], look};
      ++column;
    }
  }
}

}  // namespace

BlockArea blockAreaOf(TerminalSize size) {
  BlockArea area;
  area.rows = size.rows;
  area.columns = area.rows * 2 * ASPECT_WIDTH / ASPECT_HEIGHT;
  if (area.columns > size.columns) {
    area.columns = size.columns;
    area.rows = std::max(1, area.columns * ASPECT_HEIGHT / (2 * ASPECT_WIDTH));
  }
  area.top = (size.rows - area.rows) / 2;
  area.left = (size.columns - area.columns) / 2;
  return area;
}

Picture composeGraphicBlocks(const Console& console, const GraphicFrame& frame, TerminalSize size) {
  const ColourGraphics& graphics = console.graphics();
  // Medium resolution's background colour fills the border too, as on the monitor.
  const Rgb border = PC_COLOURS[graphics.mode == MEDIUM_RESOLUTION ? graphics.background & 15 : 0];
  Picture picture(size, PictureCell{U' ', CellLook{border, border}});
  if (frame.width == 0) return picture;
  const BlockArea area = blockAreaOf(size);
  for (int row = 0; row < area.rows; ++row)
    for (int column = 0; column < area.columns; ++column) {
      const Rgb top = PC_COLOURS[sample(frame, area, column, 2 * row)];
      const Rgb bottom = PC_COLOURS[sample(frame, area, column, 2 * row + 1)];
      picture.at(area.top + row, area.left + column) = PictureCell{UPPER_HALF, CellLook{top, bottom}};
    }
  const AdapterScreen& screen = console.screen(Adapter::Colour);
  const std::uint8_t textColour = graphics.mode == MEDIUM_RESOLUTION ? mediumResolutionColours(graphics.background, graphics.palette)[3]
                                                                     : HIGH_RESOLUTION_FOREGROUND;
  const std::uint8_t paper = graphics.mode == MEDIUM_RESOLUTION ? static_cast<std::uint8_t>(graphics.background & 15) : 0;
  const CellLook look{PC_COLOURS[textColour], PC_COLOURS[paper]};
  for (int row = 1; row <= SCREEN_ROWS; ++row) writeTextRow(picture, screen, area, row, look);
  return picture;
}

}  // namespace ks
