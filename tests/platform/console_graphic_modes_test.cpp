// The colour adapter's graphic modes: display memory turned into pixels, and text drawn into it.
#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "platform/console/graphic_memory.h"
#include "platform/error.h"

namespace ks {
namespace {

// One byte set in otherwise empty display memory, and the pixels it must give on its scan line. x
// is where the first listed pixel stands: a byte holds 4 pixels in medium resolution and 8 in
// high, so byte 79 of a line starts at 316 or 632.
struct PixelCase {
  const char* name;
  int mode, background, palette;
  int offset;                         // the byte written
  std::uint8_t byte;
  int y;                              // the scan line it shows on
  std::vector<std::uint8_t> pixels;   // the pixels from x = 0 of the byte on
  int x;
};

TEST(GraphicModes, MemoryBytesBecomePixelsOfTheirLineAndColours) {
  const PixelCase cases[] = {
      {"medium, palette 0", MEDIUM_RESOLUTION, 1, 0, 0, 0b00011011, 0, {1, 2, 4, 6}, 0},
      {"medium, palette 1", MEDIUM_RESOLUTION, 0, 1, 0, 0b00011011, 0, {0, 3, 5, 7}, 0},
      {"medium, a bright background", MEDIUM_RESOLUTION, 14, 1, 1, 0b11100100, 0, {7, 5, 3, 14}, 4},
      {"medium, an odd line from 2000h", MEDIUM_RESOLUTION, 0, 0, 0x2000, 0b11000000, 1, {6, 0}, 0},
      {"medium, line 3 at 2000h + 80", MEDIUM_RESOLUTION, 0, 0, 0x2000 + 80 + 79, 0b00000011, 3, {0, 0, 0, 6}, 316},
      {"medium, line 198", MEDIUM_RESOLUTION, 0, 0, 99 * 80, 0b01000000, 198, {2}, 0},
      {"high", HIGH_RESOLUTION, 0, 0, 0, 0b10100001, 0, {15, 0, 15, 0, 0, 0, 0, 15}, 0},
      {"high, the last byte of line 199", HIGH_RESOLUTION, 0, 0, 0x2000 + 99 * 80 + 79, 0b00000001, 199, {0, 15}, 638},
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(c.name);
    ColourGraphics graphics;
    graphics.mode = c.mode;
    graphics.background = c.background;
    graphics.palette = c.palette;
    graphics.memory[static_cast<std::size_t>(c.offset)] = c.byte;
    const GraphicFrame frame = graphicFrame(graphics);
    ASSERT_EQ(frame.width, c.mode == MEDIUM_RESOLUTION ? 320 : 640);
    ASSERT_EQ(frame.height, 200);
    for (std::size_t i = 0; i < c.pixels.size(); ++i) EXPECT_EQ(frame.at(c.x + static_cast<int>(i), c.y), c.pixels[i]) << i;
    // Nothing else lit but the background.
    int others = 0;
    // The byte's own line was compared above, so it is left out here. An unlit dot in high
    // resolution is 0 whatever the background, while medium resolution shows the chosen
    // background.
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < frame.width; ++x)
        if (y != c.y && frame.at(x, y) != (c.mode == MEDIUM_RESOLUTION ? c.background : 0)) ++others;
    EXPECT_EQ(others, 0);
  }
  EXPECT_EQ(graphicFrame(ColourGraphics{}).width, 0);  // text mode: no picture
}

TEST(GraphicModes, TextIsDrawnIntoThePictureWithTheFont) {
  Console console;
  console.selectAdapter(Adapter::Colour);
  console.setGraphicMode(MEDIUM_RESOLUTION);
  EXPECT_EQ(console.width(), 40);
  // Cells are 8 by 8 dots, so row 25, column 40 covers y from 24 * 8 = 192 and x from 39 * 8 =
  // 312, the bottom right corner of the picture.
  console.locate(25, 40);
  console.print("\xDB", LineEnd::Stay);  // the full block: every dot of the cell
  console.locate(1, 1);
  console.print(" ", LineEnd::Stay);
  GraphicFrame frame = graphicFrame(console.graphics());
  for (int y = 192; y < 200; ++y)
    for (int x = 312; x < 320; ++x) ASSERT_EQ(frame.at(x, y), 7) << x << "," << y;  // colour 3 of palette 1
  EXPECT_EQ(frame.at(311, 195), 0);
  EXPECT_EQ(console.charAt(25, 40), 0xDB);

  // A picture loaded over the text takes its cells' place; a blank written over it clears.
  std::vector<std::uint8_t> picture(COLOUR_MEMORY_BYTES, 0xFF);
  console.loadDisplayMemory(picture);
  EXPECT_EQ(console.charAt(25, 40), ' ');
  console.locate(1, 2);
  // After the load the cells already read as blanks, so a blank has to be drawn even where the
  // character does not change. Columns 2 and 3 clear x 8 to 23; x 24 is the first dot that keeps
  // the picture.
  console.print("  ", LineEnd::Stay);
  frame = graphicFrame(console.graphics());
  EXPECT_EQ(frame.at(8, 0), 0);
  EXPECT_EQ(frame.at(23, 7), 0);
  EXPECT_EQ(frame.at(24, 7), 7);

  // The loaded picture had every bit set, so the dark dot at 631 below also shows that the change
  // of mode does not leave the old picture there.
  console.setGraphicMode(HIGH_RESOLUTION);
  EXPECT_EQ(console.width(), 80);
  console.locate(1, 80);
  console.print("\xDB", LineEnd::Stay);
  frame = graphicFrame(console.graphics());
  EXPECT_EQ(frame.at(632, 0), 15);
  EXPECT_EQ(frame.at(639, 7), 15);
  EXPECT_EQ(frame.at(631, 0), 0);
}

TEST(GraphicModes, ModesAndColoursAreTheColourAdaptersOnly) {
  Console console;
  EXPECT_THROW(console.setGraphicMode(MEDIUM_RESOLUTION), SystemError);  // the monochrome adapter
  console.selectAdapter(Adapter::Colour);
  EXPECT_THROW(console.setGraphicMode(3), SystemError);
  console.setGraphicMode(MEDIUM_RESOLUTION);
  EXPECT_THROW(console.setGraphicColours(16, 0), SystemError);
  EXPECT_THROW(console.setGraphicColours(0, 2), SystemError);
  // A load longer than the memory must not throw, and it must fill the memory to its last byte.
  std::vector<std::uint8_t> tooMuch(COLOUR_MEMORY_BYTES + 100, 0x55);
  console.loadDisplayMemory(tooMuch);
  EXPECT_EQ(console.graphics().memory.back(), 0x55);
  console.setTextMode(true);
  EXPECT_FALSE(console.inGraphicMode());
}

}  // namespace
}  // namespace ks
