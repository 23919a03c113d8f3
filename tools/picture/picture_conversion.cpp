/*
 * Converts both ways between an RGB image and the colour adapter's memory, with a PictureLook
 * fixing the mode and colours. memoryOfImage picks a memory value for each pixel from the list
 * lookColours gives; frameOfMemory puts bytes under the same settings and has them drawn.
 */
#include "tools/picture/picture_conversion.h"

#include <algorithm>
#include <limits>


namespace ks {
namespace {

// A 4 x 4 Bayer matrix: thresholds 0-15.
constexpr int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
// How far dithering moves a pixel's colour, at most, either way (of 255).
constexpr int DITHER_SPREAD = 96;

// Distance weighted as the eye sees: green counts most, blue least.
int distance(int r, int g, int b, Rgb colour) {
  const int dr = r - colour.r, dg = g - colour.g, db = b - colour.b;
  return 3 * dr * dr + 6 * dg * dg + db * db;
}

// The result is an index into `colours`, the value to store, not a PC colour number. On a tie the
// lower value stays.
int nearestValue(int r, int g, int b, const std::vector<std::uint8_t>& colours) {
  int best = 0, bestDistance = std::numeric_limits<int>::max();
  for (std::size_t value = 0; value < colours.size(); ++value) {
    const int d = distance(r, g, b, PC_COLOURS[colours[value]]);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(value);
    }
  }
  return best;
}

ColourGraphics graphicsOf(const PictureLook& look) {
  ColourGraphics graphics;
  graphics.mode = look.mode;
  graphics.palette = look.palette;
  graphics.background = look.background;
  return graphics;
}

}  // namespace

std::vector<std::uint8_t> lookColours(const PictureLook& look) {
  // High resolution takes no notice of the look's palette and background.
  if (look.mode == HIGH_RESOLUTION) return {0, HIGH_RESOLUTION_FOREGROUND};
  const auto colours = mediumResolutionColours(look.background, look.palette);
  return {colours.begin(), colours.end()};
}

std::array<std::uint8_t, COLOUR_MEMORY_BYTES> memoryOfImage(const RgbImage& image, const PictureLook& look, bool dither) {
  ColourGraphics graphics = graphicsOf(look);
  const int width = look.mode == HIGH_RESOLUTION ? 640 : 320;
  const auto colours = lookColours(look);
  for (int y = 0; y < GRAPHIC_LINES; ++y)
    for (int x = 0; x < width; ++x) {
      // One source pixel is taken, without averaging: from an image 640 wide, x = 319 of 320 reads
      // column 638.
      const Rgb source = image.at(x * image.width / width, y * image.height / GRAPHIC_LINES);
      // Thresholds 0 to 15 become odd steps from -15 to 15, so the shift runs from -48 to 48 and
      // evens out over the matrix; 7 and 8 give -3 and 3.
      const int shift = dither ? (BAYER[y & 3][x & 3] * 2 - 15) * DITHER_SPREAD / 30 : 0;
      auto moved = [shift](std::uint8_t level) { return std::clamp(level + shift, 0, 255); };
      setPixelValue(graphics, x, y, nearestValue(moved(source.r), moved(source.g), moved(source.b), colours));
    }
  return graphics.memory;
}

GraphicFrame frameOfMemory(std::span<const std::uint8_t> memory, const PictureLook& look) {
  ColourGraphics graphics = graphicsOf(look);
  // Bytes beyond the adapter's memory are ignored.
  std::copy_n(memory.begin(), std::min(memory.size(), graphics.memory.size()), graphics.memory.begin());
  return graphicFrame(graphics);
}

}  // namespace ks
