// Any bytes as a picture file: refused without FDh or a whole header, else at most what its
// length says, the file holds and the adapter's 16 KB take; loaded into the colour adapter's
// memory in either graphic mode and turned into pixels, every one a PC colour of the mode.
#include <algorithm>

#include "platform/console/console.h"
#include "platform/console/graphic_memory.h"
#include "shared/picture_file.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = ks::fuzz::bytesOf(data, size);
  const auto loaded = ks::pictureData(file);
  if (size < ks::PICTURE_HEADER_BYTES || file[0] != ks::PICTURE_FILE_MARK) {
    ks::fuzz::require(!loaded);
    return 0;
  }
  ks::fuzz::require(loaded.has_value());
  const std::size_t length = static_cast<std::size_t>(file[5] | (file[6] << 8));
  ks::fuzz::require(loaded->size() == std::min({length, size - ks::PICTURE_HEADER_BYTES,
                                                static_cast<std::size_t>(ks::COLOUR_MEMORY_BYTES)}));
  ks::fuzz::require(std::equal(loaded->begin(), loaded->end(), file.begin() + ks::PICTURE_HEADER_BYTES));
  // What is written back loads the same bytes.
  ks::fuzz::require(ks::pictureData(ks::pictureFileBytes(*loaded)) == loaded);

  for (const int mode : {ks::MEDIUM_RESOLUTION, ks::HIGH_RESOLUTION}) {
    ks::Console console;
    console.selectAdapter(ks::Adapter::Colour);
    console.setGraphicMode(mode);
    console.setGraphicColours(size % 16, static_cast<int>(size / 16 % 2));
    console.loadDisplayMemory(*loaded);
    ks::fuzz::require(std::equal(loaded->begin(), loaded->end(), console.graphics().memory.begin()));
    const ks::GraphicFrame frame = ks::graphicFrame(console.graphics());
    const auto colours = ks::mediumResolutionColours(console.graphics().background, console.graphics().palette);
    for (const std::uint8_t pixel : frame.pixels) {
      if (mode == ks::HIGH_RESOLUTION) ks::fuzz::require(pixel == 0 || pixel == ks::HIGH_RESOLUTION_FOREGROUND);
      else ks::fuzz::require(std::find(colours.begin(), colours.end(), pixel) != colours.end());
    }
  }
  return 0;
}
