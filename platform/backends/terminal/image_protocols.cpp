/*
 * Places a 4:3 picture in a terminal's cells and builds the escape sequences that show it there.
 * The area is worked out first; the kitty and iTerm2 builders then move the cursor to its corner
 * and send the PNG as base64. The functions keep no state and return strings, leaving the output
 * to the caller.
 */
#include "platform/backends/terminal/image_protocols.h"

#include <algorithm>

namespace ks {
namespace {

// kitty takes at most 4096 bytes of base64 data in one escape sequence.
constexpr std::size_t KITTY_CHUNK = 4096;
constexpr PixelSize ASSUMED_CELL{8, 16};

// Areas count from 0, the escape sequence from 1.
std::string cursorTo(const CellArea& area) {
  return "\x1b[" + std::to_string(area.row + 1) + ';' + std::to_string(area.column + 1) + 'H';
}

}  // namespace

// At 80 x 25 with 8 x 16 cells, 24 free rows give 24 * 16 * 4 / (3 * 8) = 64 columns, starting at
// column 8. At 40 x 25 those 64 do not fit, so 40 columns give 15 rows, starting at row 4.
CellArea imageCellsFor(std::optional<PixelSize> cell, TerminalSize size) {
  const PixelSize pixels = cell && cell->width > 0 && cell->height > 0 ? *cell : ASSUMED_CELL;
  const int rowsFree = std::max(size.rows - 1, 1);
  // Rows in use, and the columns that make them 4:3: the rows first, narrowed if too wide.
  int rows = rowsFree;
  int columns = (rows * pixels.height * 4) / (3 * pixels.width);
  if (columns > size.columns) {
    columns = std::max(size.columns, 1);
    rows = std::clamp((columns * pixels.width * 3) / (4 * pixels.height), 1, rowsFree);
  }
  columns = std::max(columns, 1);
  return {(rowsFree - rows) / 2, std::max((size.columns - columns) / 2, 0), rows, columns};
}

std::string base64(std::string_view bytes) {
  static constexpr char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += {DIGITS[v >> 18], DIGITS[v >> 12 & 63], DIGITS[v >> 6 & 63], DIGITS[v & 63]};
  }
  if (i < bytes.size()) {
    // One or two bytes are left over, padded with = to four digits: the single byte FF becomes
    // /w==.
    const bool two = i + 1 < bytes.size();
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | (two ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0);
    out += {DIGITS[v >> 18], DIGITS[v >> 12 & 63], two ? DIGITS[v >> 6 & 63] : '=', '='};
  }
  return out;
}

std::string kittyImage(std::string_view png, const CellArea& area) {
  const std::string data = base64(png);
  // Sent, shown at the cursor over the cells, the cursor left where it was (C=1), nothing answered (q=2).
  std::string out = cursorTo(area);
  std::size_t at = 0;
  // Runs at least once, so empty data still yields a closing m=0 sequence. The chunk size is a
  // multiple of 4, so no base64 group is split: 10000 PNG bytes make 13336 digits, sent as three
  // full chunks and one of 1048.
  do {
    const std::size_t length = std::min(KITTY_CHUNK, data.size() - at);
    const bool more = at + length < data.size();
    out += "\x1b_G";
    if (at == 0)
      out += "a=T,f=100,i=1,p=1,q=2,C=1,c=" + std::to_string(area.columns) + ",r=" + std::to_string(area.rows) + ',';
    out += more ? "m=1;" : "m=0;";
    out.append(data, at, length);
    out += "\x1b\\";
    at += length;
  } while (at < data.size());
  return out;
}

std::string kittyDelete() { return "\x1b_Ga=d,d=I,i=1,q=2\x1b\\"; }

std::string itermImage(std::string_view png, const CellArea& area) {
  // The size is that of the PNG itself, not of its base64 text.
  return cursorTo(area) + "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) +
         ";width=" + std::to_string(area.columns) + ";height=" + std::to_string(area.rows) +
         ";preserveAspectRatio=0:" + base64(png) + "\a";
}

std::string tmuxPassthrough(std::string_view sequence) {
  std::string out = "\x1bPtmux;";
  for (const char c : sequence) {
    // Without the doubling, the ESC of an inner terminator would end the wrapper early.
    if (c == '\x1b') out += '\x1b';
    out += c;
  }
  return out + "\x1b\\";
}

}  // namespace ks
