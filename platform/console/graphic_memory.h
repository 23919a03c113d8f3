#pragma once
// The colour adapter's display memory in its graphic modes, both ways: the memory turned into
// pixels (for the terminal, the window and PNG files alike), and text drawn into the memory as
// the adapter's BIOS draws it. Scan lines are interlaced: the even ones from offset 0, the odd
// ones from 2000h, 80 bytes a line; the leftmost pixel is in the high bits of a byte.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/console/console.h"

namespace ks {

constexpr int GRAPHIC_LINES = 200;
constexpr int BYTES_PER_LINE = 80;
constexpr int ODD_LINES_OFFSET = 0x2000;
constexpr int GLYPH_SIZE = 8;

// Where a scan line (0-199) starts in display memory.
constexpr int lineOffset(int line) { return (line & 1) * ODD_LINES_OFFSET + (line >> 1) * BYTES_PER_LINE; }

// The picture of a graphic mode: a PC colour number (0-15) for each pixel, row by row.
struct GraphicFrame {
  int width = 0;   // 320 or 640
  int height = 0;  // 200
  std::vector<std::uint8_t> pixels;
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  bool operator==(const GraphicFrame&) const = default;
};

// The four colours of medium resolution: the background, then green, red and brown (palette 0)
// or cyan, magenta and white (palette 1).
std::array<std::uint8_t, 4> mediumResolutionColours(int background, int palette);
// The colour of a lit pixel in high resolution (on black).
constexpr std::uint8_t HIGH_RESOLUTION_FOREGROUND = 15;

// The memory as the monitor shows it in the mode (frame reused, so a display can keep one).
// Text mode gives an empty frame.
void renderGraphicFrame(const ColourGraphics& graphics, GraphicFrame& frame);
GraphicFrame graphicFrame(const ColourGraphics& graphics);

// Sets the pixel at (x, y) of the mode to a value of its memory: 0-3 in medium resolution (the
// background, then the palette's three colours), 0-1 in high resolution.
void setPixelValue(ColourGraphics& graphics, int x, int y, int value);

// A character into the 8 x 8 cell at (row, column), counted from 1, in 40 (medium) or 80
// (high) columns: its dots in the colour, the rest of the cell colour 0.
void drawCharacter(ColourGraphics& graphics, int row, int column, std::uint8_t character, int colour);
// Blanks the text rows' picture from one row to another (colour 0).
void clearTextRows(ColourGraphics& graphics, int firstRow, int lastRow);
// Moves the picture of text rows 2 to `lastRow` up one row and blanks `lastRow`.
void scrollTextRows(ColourGraphics& graphics, int lastRow);

}  // namespace ks
