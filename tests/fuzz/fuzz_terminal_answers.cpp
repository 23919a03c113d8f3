// Any bytes as the terminal's answers to the start-up questions: what is found is a size of
// pixels greater than nothing, and the image placed from it fits inside the terminal's cells
// above the last row, at least one pixel a scan line.
#include "platform/backends/terminal/sixel_image.h"
#include "platform/backends/terminal/terminal_capabilities.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int columns = 1 + data[0] % 250, rows = 2 + data[1] % 100;
  const ks::TerminalCapabilities found = ks::parseCapabilityAnswers(ks::fuzz::textOf(data + 2, size - 2));
  for (const auto& pixels : {found.windowPixels, found.cellPixels}) {
    if (pixels) ks::fuzz::require(pixels->width > 0 && pixels->height > 0);
  }
  const ks::SixelPlacement placement = ks::sixelPlacementFor(found.windowPixels, columns, rows);
  ks::fuzz::require(placement.size.width >= 320 && placement.size.width <= 1280);
  ks::fuzz::require(placement.size.height == placement.size.width * 3 / 4);
  ks::fuzz::require(placement.row >= 0 && placement.row < rows && placement.column >= 0 && placement.column < columns);
  return 0;
}
