// Test tool: the text a monochrome window shows, read back from a screenshot of it (an X window
// dump, as xwd writes it), cell by cell against the 9 x 14 characters the monitor draws. Prints
// the 25 rows in UTF-8, so that an end-to-end script can wait for a text as it does in tmux.
// Usage: e2e-window-text < window.xwd
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/console/font_8x14.h"
#include "platform/cp437.h"

namespace {

constexpr int COLUMNS = 80, ROWS = 25, CELL_WIDTH = 9, CELL_HEIGHT = 14;

std::uint32_t big32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

struct Dump {
  int width = 0, height = 0;
  std::vector<bool> lit;  // a dot that is not black
  bool at(int x, int y) const { return lit[static_cast<std::size_t>(y * width + x)]; }
};

bool readDump(const std::vector<std::uint8_t>& b, Dump& dump) {
  if (b.size() < 100) return false;
  const std::uint32_t headerSize = big32(b, 0), width = big32(b, 16), height = big32(b, 20);
  const std::uint32_t byteOrder = big32(b, 28), bitsPerPixel = big32(b, 44), bytesPerLine = big32(b, 48);
  const std::uint32_t colours = big32(b, 76);
  const std::size_t start = headerSize + colours * 12;
  if (bitsPerPixel != 32 || b.size() < start + std::size_t{bytesPerLine} * height) return false;
  dump.width = static_cast<int>(width);
  dump.height = static_cast<int>(height);
  dump.lit.resize(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t p = start + y * bytesPerLine + x * 4;
      const std::uint32_t pixel = byteOrder == 0 ? (b[p] | b[p + 1] << 8 | b[p + 2] << 16) : (b[p + 1] << 16 | b[p + 2] << 8 | b[p + 3]);
      dump.lit[y * width + x] = (pixel & 0xFFFFFF) != 0;
    }
  return true;
}

int distance(const Dump& dump, int x0, int y0, int code, bool inverse) {
  const auto& glyph = ks::FONT_8X14[static_cast<std::size_t>(code)];
  const bool joins = code >= 0xC0 && code <= 0xDF;
  int differ = 0;
  for (int line = 0; line < CELL_HEIGHT; ++line)
    for (int dot = 0; dot < CELL_WIDTH; ++dot) {
      const std::uint8_t bits = glyph[static_cast<std::size_t>(line)];
      const bool set = dot < 8 ? (bits & (0x80 >> dot)) != 0 : joins && (bits & 1);
      differ += (set != inverse) != dump.at(x0 + dot, y0 + line) ? 1 : 0;
    }
  return differ;
}

// The character whose shape is nearest, ASCII first, so that a blank reads as a space.
std::uint8_t characterAt(const Dump& dump, int x0, int y0) {
  int best = 1 << 30, bestCode = ' ';
  for (int pass = 0; pass < 2; ++pass)
    for (int code = 0; code < 256; ++code) {
      const bool ascii = code >= 32 && code < 127;
      if (ascii != (pass == 0)) continue;
      for (const bool inverse : {false, true}) {
        const int d = distance(dump, x0, y0, code, inverse);
        if (d < best) {
          best = d;
          bestCode = code;
        }
      }
    }
  return static_cast<std::uint8_t>(bestCode);
}

}  // namespace

int main() {
  std::freopen(nullptr, "rb", stdin);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  Dump dump;
  if (!readDump(bytes, dump) || dump.width < COLUMNS * CELL_WIDTH || dump.height < ROWS * CELL_HEIGHT) {
    std::cerr << "e2e-window-text: not a 32-bit window dump of 720 x 350 or more\n";
    return 1;
  }
  // The picture stands in the middle of the window at a whole scale; at scale 1 it fills it.
  const int left = (dump.width - COLUMNS * CELL_WIDTH) / 2, top = (dump.height - ROWS * CELL_HEIGHT) / 2;
  for (int row = 0; row < ROWS; ++row) {
    std::string line;
    for (int column = 0; column < COLUMNS; ++column)
      line += ks::glyphUtf8(characterAt(dump, left + column * CELL_WIDTH, top + row * CELL_HEIGHT));
    std::cout << line << '\n';
  }
  return 0;
}
