#pragma once
// ks-picture's two ways: an image made into the colour adapter's memory for a graphic mode
// (scaled to the mode's pixels, each pixel the nearest of the mode's colours, optionally with
// ordered dithering), and a memory image shown as the PC shows it in that mode.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/backends/png/png_image.h"
#include "platform/console/console.h"
#include "platform/console/graphic_memory.h"

namespace ks {

struct PictureLook {
  int mode = MEDIUM_RESOLUTION;  // or HIGH_RESOLUTION
  int palette = 1;               // medium resolution: 0 or 1
  int background = 0;            // medium resolution: 0-15
};

// The PC colour numbers of the memory values 0-3 (medium) or 0-1 (high).
std::vector<std::uint8_t> lookColours(const PictureLook& look);

// The adapter's whole 16 KB, every pixel of the mode set.
std::array<std::uint8_t, COLOUR_MEMORY_BYTES> memoryOfImage(const RgbImage& image, const PictureLook& look, bool dither);

// The mode's picture of a memory image (a short one leaves the rest of the memory zero).
GraphicFrame frameOfMemory(std::span<const std::uint8_t> memory, const PictureLook& look);

}  // namespace ks
