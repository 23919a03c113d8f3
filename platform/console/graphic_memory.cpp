/*
 * Turns the colour adapter's display memory into PC colour numbers, and draws, clears and scrolls
 * text in that same memory. Both directions find a scan line through lineOffset, so the
 * interlacing is settled in one place. renderGraphicFrame sizes the frame before it calls a
 * renderer, because the renderers write through an iterator and check no bounds. The drawing
 * functions change the memory alone; a frame shows the change after it is rendered again.
 */
#include "platform/console/graphic_memory.h"

#include <algorithm>

#include "platform/console/font_8x8.h"

namespace ks {
namespace {

// The colours of memory values 1 to 3, by palette; value 0 is the background, which
// mediumResolutionColours puts in front.
constexpr std::array<std::array<std::uint8_t, 3>, 2> PALETTES = {{{2, 4, 6}, {3, 5, 7}}};

void renderMedium(const ColourGraphics& g, GraphicFrame& frame) {
  const auto colours = mediumResolutionColours(g.background, g.palette);
  auto out = frame.pixels.begin();
  for (int y = 0; y < GRAPHIC_LINES; ++y) {
    const auto line = g.memory.begin() + lineOffset(y);
    for (int b = 0; b < BYTES_PER_LINE; ++b) {
      const std::uint8_t byte = line[b];
      *out++ = colours[byte >> 6];
      *out++ = colours[(byte >> 4) & 3];
      *out++ = colours[(byte >> 2) & 3];
      *out++ = colours[byte & 3];
    }
  }
}

void renderHigh(const ColourGraphics& g, GraphicFrame& frame) {
  auto out = frame.pixels.begin();
  for (int y = 0; y < GRAPHIC_LINES; ++y) {
    const auto line = g.memory.begin() + lineOffset(y);
    for (int b = 0; b < BYTES_PER_LINE; ++b)
      for (int bit = 7; bit >= 0; --bit) *out++ = ((line[b] >> bit) & 1) ? HIGH_RESOLUTION_FOREGROUND : 0;
  }
}

// Eight dots fill one byte at one bit each and two bytes at two bits each.
int bytesPerColumn(const ColourGraphics& g) { return g.mode == HIGH_RESOLUTION ? 1 : 2; }

// Medium resolution gives each dot of the font two bits.
std::uint16_t widened(std::uint8_t dots, int colour) {
  std::uint16_t out = 0;
  // Dots A0h in colour 3 become CC00h: the bits 1, 0, 1 turn into the pairs 11, 00, 11 and the
  // rest stay 0.
  for (int bit = 7; bit >= 0; --bit) out = static_cast<std::uint16_t>((out << 2) | (((dots >> bit) & 1) ? (colour & 3) : 0));
  return out;
}

}  // namespace

std::array<std::uint8_t, 4> mediumResolutionColours(int background, int palette) {
  // The masks keep both arguments in range: palette 3 picks row 1, background 17 gives colour 1.
  const auto& p = PALETTES[palette & 1];
  return {static_cast<std::uint8_t>(background & 15), p[0], p[1], p[2]};
}

void renderGraphicFrame(const ColourGraphics& graphics, GraphicFrame& frame) {
  if (graphics.mode != MEDIUM_RESOLUTION && graphics.mode != HIGH_RESOLUTION) {
    frame = GraphicFrame{};
    return;
  }
  frame.width = graphics.mode == MEDIUM_RESOLUTION ? 320 : 640;
  frame.height = GRAPHIC_LINES;
  // A frame that already has this size keeps its storage, and its old pixels are all overwritten.
  frame.pixels.resize(static_cast<std::size_t>(frame.width * frame.height));
  if (graphics.mode == MEDIUM_RESOLUTION) {
    renderMedium(graphics, frame);
  } else {
    renderHigh(graphics, frame);
  }
}

GraphicFrame graphicFrame(const ColourGraphics& graphics) {
  GraphicFrame frame;
  renderGraphicFrame(graphics, frame);
  return frame;
}

void setPixelValue(ColourGraphics& graphics, int x, int y, int value) {
  const bool high = graphics.mode == HIGH_RESOLUTION;
  const int perByte = high ? 8 : 4;
  const int bits = high ? 1 : 2;
  const int mask = (1 << bits) - 1;
  // The leftmost pixel has the highest bits. In medium resolution x = 5 is the second pixel of
  // byte 1, so the shift is (3 - 1) * 2 = 4.
  const int shift = (perByte - 1 - x % perByte) * bits;
  std::uint8_t& byte = graphics.memory[static_cast<std::size_t>(lineOffset(y) + x / perByte)];
  byte = static_cast<std::uint8_t>((byte & ~(mask << shift)) | ((value & mask) << shift));
}

void drawCharacter(ColourGraphics& graphics, int row, int column, std::uint8_t character, int colour) {
  const int width = bytesPerColumn(graphics);
  const auto& glyph = FONT_8X8[character];
  for (int i = 0; i < GLYPH_SIZE; ++i) {
    const int at = lineOffset((row - 1) * GLYPH_SIZE + i) + (column - 1) * width;
    if (width == 1) {
      graphics.memory[static_cast<std::size_t>(at)] = (colour & 1) ? glyph[static_cast<std::size_t>(i)] : 0;
    } else {
      const std::uint16_t dots = widened(glyph[static_cast<std::size_t>(i)], colour);
      graphics.memory[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(dots >> 8);
      graphics.memory[static_cast<std::size_t>(at + 1)] = static_cast<std::uint8_t>(dots & 0xFF);
    }
  }
}

void clearTextRows(ColourGraphics& graphics, int firstRow, int lastRow) {
  // The second bound stops a lastRow beyond 25 at the last scan line.
  for (int y = (firstRow - 1) * GLYPH_SIZE; y < lastRow * GLYPH_SIZE && y < GRAPHIC_LINES; ++y)
    std::fill_n(graphics.memory.begin() + lineOffset(y), BYTES_PER_LINE, 0);
}

void scrollTextRows(ColourGraphics& graphics, int lastRow) {
  // Going down the screen, each source line is read before it is overwritten. Eight lines apart
  // means the same parity, so a line stays within its own half of the memory.
  for (int y = 0; y < (lastRow - 1) * GLYPH_SIZE; ++y)
    std::copy_n(graphics.memory.begin() + lineOffset(y + GLYPH_SIZE), BYTES_PER_LINE, graphics.memory.begin() + lineOffset(y));
  clearTextRows(graphics, lastRow, lastRow);
}

}  // namespace ks
