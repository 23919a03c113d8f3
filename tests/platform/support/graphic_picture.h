#pragma once
// The picture the tests of graphic screens in a terminal draw: medium resolution on a blue
// background, the left half of the top 100 lines in colour 3 (brown in palette 0), one lit
// pixel at (319, 199) in colour 1 (green).
#include "platform/console/console.h"
#include "platform/console/graphic_memory.h"

namespace ks::test {

inline Console pictureConsole() {
  Console console;
  console.selectAdapter(Adapter::Colour);
  console.setGraphicMode(MEDIUM_RESOLUTION);
  console.setGraphicColours(1, 0);
  ColourGraphics& graphics = console.graphics();
  for (int line = 0; line < 100; ++line)
    for (int byte = 0; byte < 40; ++byte) graphics.memory[static_cast<std::size_t>(lineOffset(line) + byte)] = 0xFF;
  graphics.memory[static_cast<std::size_t>(lineOffset(199) + 79)] = 0x01;
  return console;
}

inline GraphicFrame pictureFrame() { return graphicFrame(pictureConsole().graphics()); }

}  // namespace ks::test
