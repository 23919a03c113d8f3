/*
 * Works out where a 16-colour graphic frame goes in the terminal and turns it into sixel escape
 * sequences. The placement comes first; the update then compares the frame last sent with the next
 * one and has the encoder draw either the whole image or only the part that covers the changes.
 * The encoder scales to the nearest source pixel as it goes, one band of six lines at a time.
 * Nothing is kept between calls, so the caller must hold on to the frame and the placement it last
 * sent.
 */
#include "platform/backends/terminal/sixel_image.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/pc_palette.h"

namespace ks {
namespace {

constexpr int BAND = 6;
constexpr int COLOURS = 16;

void appendNumber(std::string& out, int n) { out += std::to_string(n); }

// Colour registers take percentages.
void defineColours(std::string& out) {
  for (int c = 0; c < COLOURS; ++c) {
    const Rgb rgb = PC_COLOURS[static_cast<std::size_t>(c)];
    out += '#';
    appendNumber(out, c);
    out += ";2;";
    // Adding 127 before the division rounds to the nearest percentage: 170 gives 17127 / 255 = 67,
    // where plain division would give 66.
    appendNumber(out, (rgb.r * 100 + 127) / 255);
    out += ';';
    appendNumber(out, (rgb.g * 100 + 127) / 255);
    out += ';';
    appendNumber(out, (rgb.b * 100 + 127) / 255);
  }
}

void appendRun(std::string& out, char sixel, int count) {
  // A repeat takes at least three characters (!, the count, the sixel), so it saves nothing until
  // a run of four.
  if (count > 3) {
    out += '!';
    appendNumber(out, count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

}  // namespace

SixelPlacement sixelPlacementFor(std::optional<PixelSize> window, int columns, int rows) {
  columns = std::max(columns, 1);
  // At least two rows, so that some room is left once the last row is kept free.
  rows = std::max(rows, 2);
  const PixelSize pixels = window.value_or(PixelSize{columns * 8, rows * 16});
  const int cellWidth = std::max(pixels.width / columns, 1);
  const int cellHeight = std::max(pixels.height / rows, 1);
  const int room = (rows - 1) * cellHeight;
  // With no window size, 80 x 25 cells count as 640 x 400 pixels: the room is 24 * 16 = 384 lines,
  // the width min(640, 512) = 512, the image 512 x 384 from column 8, row 0.
  const int width = std::clamp(std::min(pixels.width, room * 4 / 3), 320, 1280);
  SixelPlacement placement;
  placement.size = {width, width * 3 / 4};
  placement.column = std::max(0, (pixels.width - width) / 2 / cellWidth);
  placement.row = std::max(0, (room - placement.size.height) / 2 / cellHeight);
  return placement;
}

std::string sixelImage(const GraphicFrame& frame, PixelSize size) { return sixelImage(frame, size, 0, size.height); }

std::string sixelImage(const GraphicFrame& frame, PixelSize size, int firstLine, int lines) {
  // A range that reaches outside the image is cut to it, so the source line worked out below stays
  // within the frame.
  firstLine = std::clamp(firstLine, 0, size.height);
  lines = std::clamp(lines, 0, size.height - firstLine);
  std::string out = "\x1bP9;1q\"1;1;";
  appendNumber(out, size.width);
  out += ';';
  appendNumber(out, lines);
  defineColours(out);
  // A frame without width has no pixels to read, so the sequence ends after its colours.
  if (frame.width == 0) return out + "\x1b\\";
  // The source pixel of every column and line of the image.
  std::vector<int> sourceX(static_cast<std::size_t>(size.width));
  for (int x = 0; x < size.width; ++x) sourceX[static_cast<std::size_t>(x)] = x * frame.width / size.width;
  // One sixel per colour and column for the band in hand; bit 0 is the band's top line.
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(COLOURS * size.width));
  const int end = firstLine + lines;
  for (int top = firstLine; top < end; top += BAND) {
    std::fill(bits.begin(), bits.end(), 0);
    std::array<bool, COLOURS> used{};
    for (int dy = 0; dy < BAND && top + dy < end; ++dy) {
      const int sy = (top + dy) * frame.height / size.height;
      const std::uint8_t* line = frame.pixels.data() + static_cast<std::size_t>(sy * frame.width);
      for (int x = 0; x < size.width; ++x) {
        // A pixel must be 0 to 15: it picks the colour's row in bits and its entry in used.
        const int c = line[sourceX[static_cast<std::size_t>(x)]];
        bits[static_cast<std::size_t>(c * size.width + x)] |= static_cast<std::uint8_t>(1 << dy);
        used[static_cast<std::size_t>(c)] = true;
      }
    }
    bool first = true;
    for (int c = 0; c < COLOURS; ++c) {
      if (!used[static_cast<std::size_t>(c)]) continue;
      // The $ goes back to the band's left edge, so that the next colour is laid over the same six
      // lines; the - after the last colour moves down to the next band.
      if (!first) out += '$';
      first = false;
      out += '#';
      appendNumber(out, c);
      const std::uint8_t* row = bits.data() + static_cast<std::size_t>(c * size.width);
      int last = size.width - 1;
      while (last >= 0 && row[last] == 0) --last;
      for (int x = 0; x <= last;) {
        int run = 1;
        while (x + run <= last && row[x + run] == row[x]) ++run;
        appendRun(out, static_cast<char>('?' + row[x]), run);
        x += run;
      }
    }
    out += '-';
  }
  return out + "\x1b\\";
}

std::string sixelUpdate(const GraphicFrame& shown, const GraphicFrame& next, const SixelPlacement& placement,
                        int cellHeight) {
  const auto moveTo = [](int row, int column) {
    return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
  };
  // An empty shown frame fails this test, which is how the display asks for the whole image.
  const bool comparable = shown.width == next.width && shown.height == next.height && next.width > 0;
  if (!comparable) return moveTo(placement.row, placement.column) + sixelImage(next, placement.size);
  if (shown == next) return {};
  if (cellHeight <= 0) return moveTo(placement.row, placement.column) + sixelImage(next, placement.size);
  int first = next.height, last = -1;
  for (int y = 0; y < next.height; ++y) {
    const auto line = static_cast<std::ptrdiff_t>(y) * next.width;
    if (!std::equal(next.pixels.begin() + line, next.pixels.begin() + line + next.width, shown.pixels.begin() + line)) {
      first = std::min(first, y);
      last = y;
    }
  }
  // The image's lines that show the changed scan lines, from the top of their cell row.
  const int height = placement.size.height;
  const int from = (first * height + next.height - 1) / next.height / cellHeight * cellHeight;
  const int to = std::min(height, ((last + 1) * height + next.height - 1) / next.height);
  return moveTo(placement.row + from / cellHeight, placement.column) + sixelImage(next, placement.size, from, to - from);
}

}  // namespace ks
