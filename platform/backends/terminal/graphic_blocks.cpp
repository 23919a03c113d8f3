#include "platform/backends/terminal/graphic_blocks.h"

#include <algorithm>
#include <array>

#include "platform/cp437.h"
#include "platform/pc_palette.h"

namespace ks {
namespace {

constexpr char32_t UPPER_HALF = U'\u2580';
constexpr int ASPECT_WIDTH = 4, ASPECT_HEIGHT = 3;

// Medium resolution's background colour fills the border too, as on the monitor.
std::uint8_t graphicPaper(const ColourGraphics& graphics) {
  return graphics.mode == MEDIUM_RESOLUTION ? static_cast<std::uint8_t>(graphics.background & 15) : 0;
}

bool isBlank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 0xFF; }

// Weight of a pixel that is not the background when a half cell's colour is chosen: one such
// pixel outweighs a half cell of background at 80 x 25, so thin lines and single stars stay
// visible at the reduced resolution.
constexpr int FIGURE_WEIGHT = 20;

// The colour most of a half cell's pixels have, the background's pixels counting less.
std::uint8_t sample(const GraphicFrame& frame, const BlockArea& area, int column, int half, std::uint8_t background) {
  const int x0 = column * frame.width / area.columns;
  const int x1 = std::max(x0 + 1, (column + 1) * frame.width / area.columns);
  const int y0 = half * frame.height / (2 * area.rows);
  const int y1 = std::max(y0 + 1, (half + 1) * frame.height / (2 * area.rows));
  std::array<int, 16> weight{};
  for (int y = y0; y < std::min(y1, frame.height); ++y)
    for (int x = x0; x < std::min(x1, frame.width); ++x) {
      const std::uint8_t c = frame.at(x, y) & 15;
      weight[c] += c == background ? 1 : FIGURE_WEIGHT;
    }
  return static_cast<std::uint8_t>(std::max_element(weight.begin(), weight.end()) - weight.begin());
}

// The terminal cell of a pixel (or a text column) of a length in cells.
int cellOf(int pixel, int pixels, int cells) { return pixel * cells / pixels; }

// Runs of text on a row stand at the cell where their first character's column falls, on paper
// that covers the cells of the run's pixels, so that the picture of the text does not show
// beside it.
void writeTextRow(Picture& picture, const AdapterScreen& screen, const BlockArea& area, int row, CellLook look) {
  const int firstLine = (row - 1) * GLYPH_SIZE;
  const int top = area.top + cellOf(firstLine, GRAPHIC_LINES, area.rows);
  const int bottom = std::max(top + 1, area.top + cellOf(firstLine + GLYPH_SIZE, GRAPHIC_LINES, area.rows));
  const int textRow = area.top + cellOf(firstLine + GLYPH_SIZE / 2, GRAPHIC_LINES, area.rows);
  int column = 1;
  while (column <= screen.width) {
    if (isBlank(screen.at(row, column).ch)) {
      ++column;
      continue;
    }
    // A run goes on over single blanks, so words of one prompt stay together.
    int end = column;
    while (end < screen.width && !(isBlank(screen.at(row, end + 1).ch) &&
                                   (end + 1 == screen.width || isBlank(screen.at(row, end + 2).ch))))
      ++end;
    const int left = area.left + cellOf(column - 1, screen.width, area.columns);
    const int right = std::max(left + 1, area.left + cellOf(end, screen.width, area.columns));
    for (int r = top; r < std::min(bottom, picture.size.rows); ++r)
      for (int c = left; c < std::min(right, picture.size.columns); ++c) picture.at(r, c) = PictureCell{U' ', look};
    for (int c = column, at = left; c <= end && at < area.left + area.columns; ++c, ++at)
      picture.at(textRow, at) = PictureCell{CP437_GLYPHS[screen.at(row, c).ch], look};
    column = end + 1;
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

Picture graphicBackdrop(const Console& console, TerminalSize size) {
  const Rgb border = PC_COLOURS[graphicPaper(console.graphics())];
  return Picture(size, PictureCell{U' ', CellLook{border, border}});
}

void layGraphicText(Picture& picture, const Console& console, const BlockArea& area) {
  const ColourGraphics& graphics = console.graphics();
  const AdapterScreen& screen = console.screen(Adapter::Colour);
  const std::uint8_t textColour = graphics.mode == MEDIUM_RESOLUTION ? mediumResolutionColours(graphics.background, graphics.palette)[3]
                                                                     : HIGH_RESOLUTION_FOREGROUND;
  const CellLook look{PC_COLOURS[textColour], PC_COLOURS[graphicPaper(graphics)]};
  for (int row = 1; row <= SCREEN_ROWS; ++row) writeTextRow(picture, screen, area, row, look);
}

Picture composeGraphicBlocks(const Console& console, const GraphicFrame& frame, TerminalSize size) {
  Picture picture = graphicBackdrop(console, size);
  const BlockArea area = blockAreaOf(size);
  if (frame.width == 0 || area.rows <= 0 || area.columns <= 0) return picture;
  const std::uint8_t paper = graphicPaper(console.graphics());
  for (int row = 0; row < area.rows; ++row)
    for (int column = 0; column < area.columns; ++column) {
      const Rgb top = PC_COLOURS[sample(frame, area, column, 2 * row, paper)];
      const Rgb bottom = PC_COLOURS[sample(frame, area, column, 2 * row + 1, paper)];
      picture.at(area.top + row, area.left + column) = PictureCell{UPPER_HALF, CellLook{top, bottom}};
    }
  layGraphicText(picture, console, area);
  return picture;
}

}  // namespace ks
