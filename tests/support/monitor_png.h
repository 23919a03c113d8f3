#pragma once
// Either display of a console as its monitor shows it (the desktop window's drawing: the
// monochrome display's 720 x 350 dots, the colour display inside its border at 4:3), as an image
// for a PNG file: for tests that look at a screen as the student would, and for pictures of the
// screens.
#include "platform/backends/png/png_image.h"
#include "platform/backends/window/monitor_protocol.h"
#include "platform/console/console.h"
#include "platform/backends/window/display_picture.h"

namespace ks::test {

inline RgbImage shownOnMonitor(const Console& console, Adapter adapter,
                               monitor::Phosphor phosphor = monitor::Phosphor::Green) {
  RgbImage frame;
  const monitor::ScreenState screen = monitor::screenStateOf(console.screen(adapter), adapter);
  if (adapter == Adapter::Mono) {
    monitor::drawMonochrome(screen, phosphor, {}, frame);
  } else {
    monitor::drawColour(screen, monitor::graphicsStateOf(console.graphics()), console.crtRegisters(), {}, frame);
  }
  // The colour monitor's scan lines are 2.4 times as high as its dots are wide.
  const int height = adapter == Adapter::Mono ? frame.height : monitor::COLOUR_SHOWN_HEIGHT;
  RgbImage image(frame.width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < frame.width; ++x) image.at(x, y) = frame.at(x, y * frame.height / height);
  return image;
}

}  // namespace ks::test
