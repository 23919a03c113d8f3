/*
 * Checks how composeScreen() lays a Console out on a terminal of a given size: where the screen
 * lands, which colours and attributes its cells get, and where the cursor stands. Console
 * positions count from 1 and picture positions from 0, so each expected place is one less than the
 * console's, plus the margin. The placement tests put an A in the screen's first cell with
 * colourConsole() and look for it with originOf().
 */
#include <gtest/gtest.h>

#include "platform/backends/terminal/screen_picture.h"
#include "platform/console/console.h"

namespace ks {
namespace {

Console colourConsole(int width, int border) {
  Console console;
  console.selectAdapter(Adapter::Colour);
  console.setTextMode(true);
  console.setWidth(width);
  console.setColours(7, 0, border);
  console.clearScreen();
  // The marker has to come after clearScreen(), which would wipe it out.
  console.poke(1, 1, Cell{'A', 0x07});
  return console;
}

// The terminal cell where the screen's first cell landed.
std::pair<int, int> originOf(const Picture& picture) {
  // The search runs row by row and stops at the first A, so a test using it must not put another
  // one earlier in the picture.
  for (int row = 0; row < picture.size.rows; ++row) {
    for (int column = 0; column < picture.size.columns; ++column) {
      if (picture.at(row, column).glyph == U'A') return {row, column};
    }
  }
  // No cell has this position, so a missing marker cannot pass for an expected origin.
  return {-1, -1};
}

TEST(TerminalScreenPicture, FortyColumnsAreCentredInsideTheBorderColour) {
  const Console console = colourConsole(40, 4);
  const Picture picture = composeScreen(console, Adapter::Colour, {80, 25});
  // The 40 columns leave 80 - 40 = 40 free, 20 on each side; the 25 rows fill the height.
  EXPECT_EQ(originOf(picture), std::make_pair(0, 20));
  EXPECT_EQ(picture.at(0, 0).look.background, PC_COLOURS[4]);    // the frame, left
  EXPECT_EQ(picture.at(24, 79).look.background, PC_COLOURS[4]);  // and right
  EXPECT_EQ(picture.at(0, 21).look.background, PC_COLOURS[0]);   // the screen itself
}

TEST(TerminalScreenPicture, CentringValuesMoveThePicture) {
  struct Case {
    std::uint8_t horizontal, vertical;
    TerminalSize terminal;
    std::pair<int, int> origin;
  };
  // A 100 x 31 terminal leaves 20 columns and 6 rows, so the middle is (3, 10). Each step below 44
  // or 28 moves the picture one cell right or down: 42 gives column 10 + 2 = 12. In 82 x 26 the
  // values 41 and 25 ask for three cells each way, but only 2 columns and 1 row are free, so the
  // origin stops at (1, 2).
  const Case cases[] = {
      {0, 0, {100, 31}, {3, 10}},    // never written: in the middle
      {44, 28, {100, 31}, {3, 10}},  // the centre values
      {42, 28, {100, 31}, {3, 12}},  // lower horizontal value: to the right
      {46, 28, {100, 31}, {3, 8}},   // higher: to the left
      {44, 31, {100, 31}, {0, 10}},  // higher vertical value: up
      {44, 25, {100, 31}, {6, 10}},  // lower: down
      {41, 25, {82, 26}, {1, 2}},    // never past the terminal's edge
      {46, 31, {80, 25}, {0, 0}},    // no room to move at all
  };
  for (const Case& c : cases) {
    Console console = colourConsole(80, 1);
    // Both registers are written in every case, even the first, so a value of 0 itself has to mean
    // the middle. Registers 2 and 7 of the CRT controller hold the horizontal and vertical sync
    // positions.
    console.writeCrtRegister(2, c.horizontal);
    console.writeCrtRegister(7, c.vertical);
    EXPECT_EQ(originOf(composeScreen(console, Adapter::Colour, c.terminal)), c.origin)
        << int(c.horizontal) << "," << int(c.vertical);
  }
}

TEST(TerminalScreenPicture, MonochromeLooks) {
  struct Case {
    std::uint8_t attribute;
    Rgb foreground, background;
    bool underline, blink;
  };
  // Bit 3 makes a cell bright and bit 7 makes it blink; 0x01 and 0x09 are underlined, 0x70 is
  // reversed and 0x00 is black on black. 0x1E shows that other background bits do not reverse the
  // cell.
  const Case cases[] = {
      {0x07, MONO_NORMAL, MONO_BLACK, false, false},
      {0x0F, MONO_BRIGHT, MONO_BLACK, false, false},
      {0x01, MONO_NORMAL, MONO_BLACK, true, false},
      {0x09, MONO_BRIGHT, MONO_BLACK, true, false},
      {0x70, MONO_BLACK, MONO_NORMAL, false, false},
      {0x00, MONO_BLACK, MONO_BLACK, false, false},
      {0x87, MONO_NORMAL, MONO_BLACK, false, true},
      {0x1E, MONO_BRIGHT, MONO_BLACK, false, false},  // colours mean nothing here
  };
  for (const Case& c : cases) {
    Console console;
    console.poke(3, 3, Cell{'m', c.attribute});
    const PictureCell cell = composeScreen(console, Adapter::Mono, {80, 25}).at(2, 2);
    // CellLook takes blink before underline, the other way round from Case.
    EXPECT_EQ(cell.look, (CellLook{c.foreground, c.background, c.blink, c.underline})) << int(c.attribute);
  }
}

TEST(TerminalScreenPicture, ColourBurstOffShowsGreys) {
  Console console;
  console.selectAdapter(Adapter::Colour);
  console.setTextMode(false);
  console.poke(1, 1, Cell{'g', 0x1E});  // yellow on blue
  const CellLook grey = composeScreen(console, Adapter::Colour, {40, 25}).at(0, 0).look;
  EXPECT_EQ(grey.foreground, greyOf(PC_COLOURS[14]));
  EXPECT_EQ(grey.background, greyOf(PC_COLOURS[1]));
  // Equal red and blue are checked apart from greyOf(), which the expected values above rely on.
  EXPECT_EQ(grey.foreground.r, grey.foreground.b);
  console.setTextMode(true);
  // Poked again so that the colour check does not depend on the mode change keeping the cell.
  console.poke(1, 1, Cell{'g', 0x1E});
  const CellLook colour = composeScreen(console, Adapter::Colour, {40, 25}).at(0, 0).look;
  EXPECT_EQ(colour.foreground, PC_COLOURS[14]);
  EXPECT_EQ(colour.background, PC_COLOURS[1]);
}

TEST(TerminalScreenPicture, CursorWhereTheScreenHasIt) {
  Console console;
  console.locate(5, 7);
  EXPECT_FALSE(composeScreen(console, Adapter::Mono, {80, 25}).cursor.visible);
  console.showCursor(true);
  const PictureCursor cursor = composeScreen(console, Adapter::Mono, {90, 27}).cursor;
  EXPECT_TRUE(cursor.visible);
  // A 90 x 27 terminal leaves a margin of 1 row and 5 columns before the screen, and console
  // position (5, 7) is (4, 6) counted from 0.
  EXPECT_EQ(cursor.row, 1 + 4);
  EXPECT_EQ(cursor.column, 5 + 6);
}

TEST(TerminalScreenPicture, CursorShapes) {
  struct Case {
    int start, stop, cellLines;
    CursorLook look;
  };
  const Case cases[] = {
      {11, 12, MONO_CELL_LINES, CursorLook::Underline},  {12, 13, MONO_CELL_LINES, CursorLook::Underline},
      {2, 12, MONO_CELL_LINES, CursorLook::Block},       {6, 7, COLOUR_CELL_LINES, CursorLook::Underline},
      {2, 7, COLOUR_CELL_LINES, CursorLook::Block},      {7, 1, COLOUR_CELL_LINES, CursorLook::Block},
  };
  for (const Case& c : cases) EXPECT_EQ(cursorLookOf(c.start, c.stop, c.cellLines), c.look) << c.start << "-" << c.stop;
}

TEST(TerminalScreenPicture, TooSmallATerminalAsksToBeEnlarged) {
  const Console console = colourConsole(80, 1);
  const Picture picture = composeScreen(console, Adapter::Colour, {60, 20});
  std::string text;
  // The rows are joined without a break, and glyphs outside ASCII become question marks so that
  // the cast to char keeps its value. The message must name both the size needed and the size
  // found.
  for (const PictureCell& cell : picture.cells) text += cell.glyph < 0x80 ? static_cast<char>(cell.glyph) : '?';
  EXPECT_NE(text.find("larger"), std::string::npos);
  EXPECT_NE(text.find("80 x 25"), std::string::npos);
  EXPECT_NE(text.find("60 x 20"), std::string::npos);
  EXPECT_FALSE(picture.cursor.visible);
  // 40 columns fit where 80 do not.
  EXPECT_EQ(originOf(composeScreen(colourConsole(40, 1), Adapter::Colour, {60, 25})), std::make_pair(0, 10));
}

}  // namespace
}  // namespace ks
