/*
 * Translates RGB colours into what a terminal of a given colour depth understands, and palette
 * entries back into RGB. appendColourParameters is the way out: it writes the colour as it is, or
 * first looks for the nearest palette entry or PC colour. Nearness is the squared distance in RGB
 * throughout, and on a tie the candidate tried first stays.
 */
#include "platform/backends/terminal/terminal_colours.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace ks {
namespace {

// ANSI colour numbers of the PC colours: the PC counts blue as 1, the terminal red.
constexpr std::array<int, 8> ANSI_OF_PC = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::array<int, 6> CUBE_LEVELS = {0, 95, 135, 175, 215, 255};

// No root is taken, since the results are only compared; the largest, 195075, fits an int easily.
int distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

int nearestCubeLevel(int value) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(CUBE_LEVELS[i] - value) < std::abs(CUBE_LEVELS[best] - value)) best = i;
  }
  return best;
}

void appendNumber(std::string& out, int value) { out += std::to_string(value); }

}  // namespace

ColourDepth colourDepthFor(std::string_view colorterm, std::string_view term) {
  if (colorterm == "truecolor" || colorterm == "24bit") return ColourDepth::TrueColour;
  if (term.find("256col") != std::string_view::npos) return ColourDepth::Palette256;
  return ColourDepth::Sixteen;
}

int nearestPcColour(Rgb colour) {
  int best = 0;
  for (int i = 1; i < 16; ++i) {
    if (distance(PC_COLOURS[i], colour) < distance(PC_COLOURS[best], colour)) best = i;
  }
  return best;
}

int nearestPaletteEntry(Rgb colour) {
  const int r = nearestCubeLevel(colour.r), g = nearestCubeLevel(colour.g), b = nearestCubeLevel(colour.b);
  const Rgb cube{static_cast<std::uint8_t>(CUBE_LEVELS[r]), static_cast<std::uint8_t>(CUBE_LEVELS[g]),
                 static_cast<std::uint8_t>(CUBE_LEVELS[b])};
  // The grey ramp runs 8, 18, ... 238 in 24 steps.
  const int average = (colour.r + colour.g + colour.b) / 3;
  // Adding 5 rounds to the nearest step: an average of 100 gives step 9, level 98. The clamp holds
  // very light colours at 238.
  const int step = std::clamp((average - 8 + 5) / 10, 0, 23);
  const auto level = static_cast<std::uint8_t>(8 + 10 * step);
  const Rgb grey{level, level, level};
  // On a tie the cube wins.
  if (distance(grey, colour) < distance(cube, colour)) return 232 + step;
  // For 255, 135, 0 the levels are 5, 2 and 0, which gives entry 208.
  return 16 + 36 * r + 6 * g + b;
}

Rgb paletteColour(int entry) {
  entry = std::clamp(entry, 0, 255);
  if (entry < 16) {
    // Looks the table up backwards. It holds each of 0 to 7 once, so the search always succeeds:
    // entry 9 has low bits 1, found at index 4, and the bright bit makes it PC colour 12.
    const auto pc = std::find(ANSI_OF_PC.begin(), ANSI_OF_PC.end(), entry & 7) - ANSI_OF_PC.begin();
    return PC_COLOURS[static_cast<std::size_t>(pc + (entry & 8))];
  }
  if (entry >= 232) {
    const auto level = static_cast<std::uint8_t>(8 + 10 * (entry - 232));
    return Rgb{level, level, level};
  }
  // Undoes the sum in nearestPaletteEntry: 208 leaves 192, which splits into 5, 2 and 0.
  const int cube = entry - 16;
  return Rgb{static_cast<std::uint8_t>(CUBE_LEVELS[cube / 36]), static_cast<std::uint8_t>(CUBE_LEVELS[cube / 6 % 6]),
             static_cast<std::uint8_t>(CUBE_LEVELS[cube % 6])};
}

void appendColourParameters(std::string& out, Rgb colour, bool background, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::TrueColour:
      out += background ? "48;2;" : "38;2;";
      appendNumber(out, colour.r);
      out += ';';
      appendNumber(out, colour.g);
      out += ';';
      appendNumber(out, colour.b);
      return;
    case ColourDepth::Palette256:
      out += background ? "48;5;" : "38;5;";
      appendNumber(out, nearestPaletteEntry(colour));
      return;
    case ColourDepth::Sixteen: {
      const int pc = nearestPcColour(colour);
      // Bright colours start at 90, the others at 30, and a background adds 10: PC colour 12 as a
      // background becomes 101.
      const int base = (pc >= 8 ? 90 : 30) + (background ? 10 : 0);
      appendNumber(out, base + ANSI_OF_PC[pc & 7]);
      return;
    }
  }
}

}  // namespace ks
