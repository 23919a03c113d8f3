// Test tool: the text a monitor shows, read back from a picture of it (an X window dump, as xwd
// writes it, or a binary PPM such as a browser canvas gives), cell by cell against the
// characters the monitor draws: the monochrome display's 9 x 14 cells (the default), or with
// --colour 40 or --colour 80 the colour display's 8 x 8 cells inside its border, shown in 4:3.
// The picture may be shown at any whole scale, in the middle of the picture. Prints the 25 rows
// in UTF-8, so that an end-to-end script can wait for a text as it does in tmux.
// Usage: e2e-window-text [--colour 40|80] < window.xwd
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/console/font_8x14.h"
#include "platform/console/font_8x8.h"
#include "platform/cp437.h"

namespace {

constexpr int ROWS = 25;
constexpr int MONO_WIDTH = 720, MONO_HEIGHT = 350, MONO_CELL_WIDTH = 9, MONO_CELL_HEIGHT = 14;
// The colour monitor: 640 x 200 inside a border of 40 dots and 20 lines, its 240 lines shown 2.4 high.
constexpr int COLOUR_WIDTH = 720, COLOUR_LINES = 240, COLOUR_SHOWN_HEIGHT = 576, BORDER_WIDTH = 40, BORDER_LINES = 20;

std::uint32_t big32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

struct Dump {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB
  std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

bool readXwd(const std::vector<std::uint8_t>& b, Dump& dump) {
  if (b.size() < 100) return false;
  const std::uint32_t headerSize = big32(b, 0), width = big32(b, 16), height = big32(b, 20);
  const std::uint32_t byteOrder = big32(b, 28), bitsPerPixel = big32(b, 44), bytesPerLine = big32(b, 48);
  const std::uint32_t colours = big32(b, 76);
  const std::size_t start = headerSize + colours * 12;
  if (bitsPerPixel != 32 || b.size() < start + std::size_t{bytesPerLine} * height) return false;
  dump.width = static_cast<int>(width);
  dump.height = static_cast<int>(height);
  dump.rgb.resize(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t p = start + y * bytesPerLine + x * 4;
      const std::uint32_t pixel = byteOrder == 0 ? (b[p] | b[p + 1] << 8 | b[p + 2] << 16) : (b[p + 1] << 16 | b[p + 2] << 8 | b[p + 3]);
      dump.rgb[y * width + x] = pixel & 0xFFFFFF;
    }
  return true;
}

// "P6", width, height, 255, one blank, then the dots.
bool readPpm(const std::vector<std::uint8_t>& b, Dump& dump) {
  if (b.size() < 2 || b[0] != 'P' || b[1] != '6') return false;
  std::size_t at = 2;
  int fields[3] = {0, 0, 0};
  for (int& field : fields) {
    while (at < b.size() && std::isspace(b[at])) ++at;
    while (at < b.size() && std::isdigit(b[at])) field = field * 10 + (b[at++] - '0');
  }
  ++at;
  dump.width = fields[0];
  dump.height = fields[1];
  if (fields[2] != 255 || b.size() < at + std::size_t(dump.width) * dump.height * 3) return false;
  dump.rgb.resize(std::size_t(dump.width) * dump.height);
  for (std::size_t i = 0; i < dump.rgb.size(); ++i, at += 3) dump.rgb[i] = (b[at] << 16) | (b[at + 1] << 8) | b[at + 2];
  return true;
}

// A cell's dots as lit or not (set where the dot is not the cell's paper), line after line.
using Dots = std::bitset<MONO_CELL_WIDTH * MONO_CELL_HEIGHT>;
struct CellDots {
  int width = 0, height = 0;
  Dots lit;
};

// Each character's dots as the monitor draws them, in the cell's size.
std::vector<Dots> shapes(bool colour) {
  std::vector<Dots> out(256);
  const int width = colour ? 8 : MONO_CELL_WIDTH, height = colour ? 8 : MONO_CELL_HEIGHT;
  for (int code = 0; code < 256; ++code) {
    const bool joins = !colour && code >= 0xC0 && code <= 0xDF;
    for (int line = 0; line < height; ++line)
      for (int dot = 0; dot < width; ++dot) {
        const std::uint8_t bits = colour ? ks::FONT_8X8[static_cast<std::size_t>(code)][static_cast<std::size_t>(line)]
                                         : ks::FONT_8X14[static_cast<std::size_t>(code)][static_cast<std::size_t>(line)];
        const bool set = dot < 8 ? (bits & (0x80 >> dot)) != 0 : joins && (bits & 1);
        out[static_cast<std::size_t>(code)][static_cast<std::size_t>(line * width + dot)] = set;
      }
  }
  return out;
}

// The character whose shape is nearest, ASCII first, so that a blank reads as a space.
std::uint8_t characterOf(const CellDots& cell, const std::vector<Dots>& glyphs) {
  Dots all;
  for (int i = 0; i < cell.width * cell.height; ++i) all.set(static_cast<std::size_t>(i));
  std::size_t best = all.size() + 1;
  int bestCode = ' ';
  for (int pass = 0; pass < 2; ++pass)
    for (int code = 0; code < 256; ++code) {
      const bool ascii = code >= 32 && code < 127;
      if (ascii != (pass == 0)) continue;
      const Dots& glyph = glyphs[static_cast<std::size_t>(code)];
      for (const bool inverse : {false, true}) {
        const std::size_t d = (inverse ? (cell.lit ^ glyph ^ all) : (cell.lit ^ glyph)).count();
        if (d < best) {
          best = d;
          bestCode = code;
        }
      }
      if (best == 0) return static_cast<std::uint8_t>(bestCode);
    }
  return static_cast<std::uint8_t>(bestCode);
}

// The monochrome display's cell: black is paper; reverse video reads through `inverse`.
CellDots monoCell(const Dump& dump, int scale, int left, int top, int row, int column) {
  CellDots cell{MONO_CELL_WIDTH, MONO_CELL_HEIGHT, {}};
  for (int line = 0; line < MONO_CELL_HEIGHT; ++line)
    for (int dot = 0; dot < MONO_CELL_WIDTH; ++dot) {
      const int x = left + ((column * MONO_CELL_WIDTH + dot) * scale) + scale / 2;
      const int y = top + ((row * MONO_CELL_HEIGHT + line) * scale) + scale / 2;
      cell.lit[static_cast<std::size_t>(line * MONO_CELL_WIDTH + dot)] = dump.at(x, y) != 0;
    }
  return cell;
}

// The colour display's cell: its commonest colour is paper, whatever the colours are.
CellDots colourCell(const Dump& dump, int scale, int left, int top, int columns, int row, int column) {
  const int widen = 640 / columns / 8;
  std::vector<std::uint32_t> dots;
  for (int line = 0; line < 8; ++line) {
    const int pictureLine = BORDER_LINES + row * 8 + line;
    const int y = top + (2 * pictureLine + 1) * COLOUR_SHOWN_HEIGHT * scale / (2 * COLOUR_LINES);
    for (int dot = 0; dot < 8; ++dot) {
      const int pictureDot = BORDER_WIDTH + column * 8 * widen + dot * widen;
      dots.push_back(dump.at(left + pictureDot * scale + scale / 2, y));
    }
  }
  std::map<std::uint32_t, int> count;
  for (const std::uint32_t c : dots) ++count[c];
  std::uint32_t paper = dots.front();
  for (const auto& [c, n] : count)
    if (n > count[paper]) paper = c;
  CellDots cell{8, 8, {}};
  for (std::size_t i = 0; i < dots.size(); ++i) cell.lit[i] = dots[i] != paper;
  return cell;
}

}  // namespace

int main(int argc, char** argv) {
  int colourColumns = 0;
  if (argc == 3 && std::strcmp(argv[1], "--colour") == 0) colourColumns = std::atoi(argv[2]);
  if (argc != 1 && colourColumns != 40 && colourColumns != 80) {
    std::cerr << "usage: e2e-window-text [--colour 40|80] < picture\n";
    return 2;
  }
  // Read as it comes (a pipe or a socket: a browser test's child process gets a socket).
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) bytes.insert(bytes.end(), buffer, buffer + got);
  Dump dump;
  const int wantWidth = colourColumns ? COLOUR_WIDTH : MONO_WIDTH;
  const int wantHeight = colourColumns ? COLOUR_SHOWN_HEIGHT : MONO_HEIGHT;
  if (!(readPpm(bytes, dump) || readXwd(bytes, dump)) || dump.width < wantWidth || dump.height < wantHeight) {
    std::cerr << "e2e-window-text: not a PPM or a 32-bit window dump of " << wantWidth << " x " << wantHeight << " or more\n";
    return 1;
  }
  // The picture stands in the middle at a whole scale; at scale 1 it fills the window.
  const int scale = std::min(dump.width / wantWidth, dump.height / wantHeight);
  const int left = (dump.width - wantWidth * scale) / 2, top = (dump.height - wantHeight * scale) / 2;
  const int columns = colourColumns ? colourColumns : 80;
  const std::vector<Dots> glyphs = shapes(colourColumns != 0);
  for (int row = 0; row < ROWS; ++row) {
    std::string line;
    for (int column = 0; column < columns; ++column) {
      const CellDots cell = colourColumns ? colourCell(dump, scale, left, top, columns, row, column)
                                          : monoCell(dump, scale, left, top, row, column);
      line += ks::glyphUtf8(characterOf(cell, glyphs));
    }
    std::cout << line << '\n';
  }
  return 0;
}
