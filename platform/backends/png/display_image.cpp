/*
 * Turns frames of colour numbers into RGB images, at the frame's own size or scaled to the
 * monitor's.
 */
#include "platform/backends/png/display_image.h"

namespace ks {

RgbImage frameImage(const GraphicFrame& frame) {
  RgbImage image(frame.width, frame.height);
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) image.pixels[i] = PC_COLOURS[frame.pixels[i] & 15];
  return image;
}

RgbImage monitorImage(const GraphicFrame& frame) {
  if (frame.width == 0) return {};
  constexpr int WIDTH = 640, HEIGHT = 480;
  RgbImage image(WIDTH, HEIGHT);
  // Takes the nearest pixel by integer division: from 320 x 200, x 639 reads column 319 and y 479
  // reads row 199.
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) image.at(x, y) = PC_COLOURS[frame.at(x * frame.width / WIDTH, y * frame.height / HEIGHT) & 15];
  return image;
}

}  // namespace ks
