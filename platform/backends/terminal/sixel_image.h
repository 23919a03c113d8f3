#pragma once
// A graphic screen of the colour adapter as a sixel image: the picture scaled to the size given
// (4:3 as the monitor shows it), the sixteen PC colours as colour registers, bands run-length
// coded and each colour's run cut short after its last pixel.
#include <optional>
#include <string>

#include "platform/console/graphic_memory.h"

namespace ks {

struct PixelSize {
  int width = 640;
  int height = 480;
  bool operator==(const PixelSize&) const = default;
};

// Where the picture goes in a terminal: the largest 4:3 image (never larger than 4 times the
// adapter's resolution, never smaller than one pixel a scan line) that leaves the last row free,
// because a terminal scrolls when an image reaches it; centred, from the cell at (row, column),
// counted from 0. A terminal that did not say its size in pixels is taken to have cells of
// 8 x 16 pixels.
struct SixelPlacement {
  PixelSize size;
  int row = 0;
  int column = 0;
  bool operator==(const SixelPlacement&) const = default;
};
SixelPlacement sixelPlacementFor(std::optional<PixelSize> window, int columns, int rows);

// The DCS ... ST sequence that draws the frame at the cursor, scaled to the size; or only the
// image's lines from firstLine on.
std::string sixelImage(const GraphicFrame& frame, PixelSize size);
std::string sixelImage(const GraphicFrame& frame, PixelSize size, int firstLine, int lines);

// What brings a terminal showing `shown` at the placement to `next`: the cursor moved to the
// first cell row with a change and the image's lines from there to the last change (nothing when
// nothing changed). Without the cells' height in pixels, or for a frame of another size, the
// whole image.
std::string sixelUpdate(const GraphicFrame& shown, const GraphicFrame& next, const SixelPlacement& placement,
                        int cellHeight);

}  // namespace ks
