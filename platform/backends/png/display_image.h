#pragma once
// What a display shows, as an image for a PNG file: the colour adapter's graphic modes pixel
// for pixel in the PC's colours, optionally stretched to 4:3 as the monitor shows them.
#include "platform/backends/png/png_image.h"
#include "platform/console/graphic_memory.h"

namespace ks {

// 320 x 200 or 640 x 200, one pixel each; empty for a frame of text mode.
RgbImage frameImage(const GraphicFrame& frame);
// The frame stretched to 640 x 480, as the monitor shows either mode.
RgbImage monitorImage(const GraphicFrame& frame);

}  // namespace ks
