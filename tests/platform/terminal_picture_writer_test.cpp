/*
 * Checks that the bytes from PictureWriter turn a terminal into the picture it was given. A
 * Console is drawn on, composeScreen() makes a Picture of it, update() turns that into bytes, and
 * TerminalModel applies them so that expectShows() can compare cell by cell. The writer sends only
 * what differs from its last picture, so a writer and its model must see the same updates in the
 * same order. Other tests look at the bytes themselves, for their length or for a certain pen.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/backends/terminal/picture_writer.h"
#include "platform/backends/terminal/screen_picture.h"
#include "platform/console/console.h"
#include "tests/platform/support/terminal_model.h"

namespace ks {
namespace {

// Exactly the size of an 80-column screen, so there is no margin and console cell (row, column) is
// picture cell (row - 1, column - 1).
constexpr TerminalSize FULL{80, 25};

// A screen as lessons draw it: text in the normal colours, a highlighted line, a reverse alert
// row, a framed box and the label line.
Console lessonScreen() {
  Console console;
  console.selectAdapter(Adapter::Colour);
  console.setTextMode(true);
  console.setWidth(80);
  console.setColours(7, 1, 1);
  console.clearScreen();
  for (int row = 1; row <= 14; ++row) {
    console.locate(row, 3);
    console.print("Frame text of the lesson, line " + std::to_string(row) + ", as the author wrote it.");
  }
  console.setColours(15, 1);
  console.locate(16, 22);
  console.print("The highlighting looks like this.");
  console.setColours(14, 4);
  console.locate(18, 10);
  // These are code page 437 bytes for a double-line frame, not UTF-8: 42 cells, from column 10 to
  // column 51.
  console.print("\xC9" + std::string(40, '\xCD') + "\xBB");
  console.setColours(1, 7);
  console.locate(24, 1);
  // The bar covers 79 of the 80 columns; the message is then printed over it from column 2.
  // LineEnd::Stay leaves out the line end this close to the bottom of the screen.
  console.print(std::string(79, ' ') + "", LineEnd::Stay);
  console.locate(24, 2);
  console.print("Wrong answer. Press Enter to try again.", LineEnd::Stay);
  return console;
}

// The model must be at least as large as the picture. A wrong cell ends this helper at once,
// before the cursor checks, but not the test that called it. The cursor's position counts only
// while it is visible.
void expectShows(const test::TerminalModel& model, const Picture& picture) {
  for (int row = 0; row < picture.size.rows; ++row) {
    for (int column = 0; column < picture.size.columns; ++column) {
      ASSERT_EQ(model.at(row, column), picture.at(row, column)) << "row " << row << " column " << column;
    }
  }
  EXPECT_EQ(model.cursorVisible, picture.cursor.visible);
  if (picture.cursor.visible) {
    EXPECT_EQ(model.cursorRow(), picture.cursor.row);
    EXPECT_EQ(model.cursorColumn(), picture.cursor.column);
  }
}

TEST(TerminalPictureWriter, TheTerminalShowsEachPictureAfterItsUpdate) {
  // One console, writer and model go through all the steps, so an error left by one update can
  // still show up in a later one.
  Console console = lessonScreen();
  PictureWriter writer(ColourDepth::TrueColour);
  test::TerminalModel model(FULL.columns, FULL.rows);

  // Each step changes the console the way programs do; after each, the terminal must show
  // exactly the new picture.
  const std::vector<std::pair<const char*, void (*)(Console&)>> steps = {
      {"first picture", [](Console&) {}},
      {"one letter", [](Console& c) { c.poke(16, 30, Cell{'X', 0x1F}); }},
      {"scattered cells", [](Console& c) {
         c.poke(1, 1, Cell{0x01, 0x9E});
         c.poke(1, 5, Cell{'a', 0x17});
         c.poke(12, 80, Cell{0xDB, 0x4E});
         // Row 25, column 80 is the bottom right corner, where the model's cursor cannot advance
         // after the glyph.
         c.poke(25, 80, Cell{'z', 0x70});
       }},
      {"cursor shown in a field", [](Console& c) {
         c.locate(20, 10);
         c.showCursor(true);
       }},
      {"typing moves the cursor", [](Console& c) {
         c.setColours(0, 7);
         c.print("abc", LineEnd::Stay);
       }},
      {"screen cleared", [](Console& c) {
         c.setColours(7, 0, 4);
         c.clearScreen();
         c.showCursor(false);
       }},
      {"40 columns", [](Console& c) {
         c.setWidth(40);
         c.print("Now we're going to the other display.");
       }},
  };
  for (const auto& [name, change] : steps) {
    SCOPED_TRACE(name);
    change(console);
    // The picture keeps the size FULL in each step, so the 40-column screen also has to replace
    // what stood in its side margins.
    const Picture picture = composeScreen(console, console.activeAdapter(), FULL);
    model.apply(writer.update(picture));
    expectShows(model, picture);
  }
}

TEST(TerminalPictureWriter, NothingChangedSendsNothing) {
  const Console console = lessonScreen();
  PictureWriter writer(ColourDepth::TrueColour);
  // The bytes are dropped on purpose: the call is there to make the writer remember this picture.
  writer.update(composeScreen(console, Adapter::Colour, FULL));
  EXPECT_EQ(writer.update(composeScreen(console, Adapter::Colour, FULL)), "");
}

TEST(TerminalPictureWriter, TypingOneCharacterIntoAFieldSendsLittle) {
  Console console = lessonScreen();
  console.setColours(0, 7);
  console.locate(16, 10);
  console.showCursor(true);
  // The empty field and the cursor's place in it are part of the first update, so the second has
  // only the letter and the cursor's move to send.
  console.print("    ", LineEnd::Stay);
  console.locate(16, 10);
  PictureWriter writer(ColourDepth::TrueColour);
  test::TerminalModel model(FULL.columns, FULL.rows);
  model.apply(writer.update(composeScreen(console, Adapter::Colour, FULL)));

  console.print("w", LineEnd::Stay);
  const Picture picture = composeScreen(console, Adapter::Colour, FULL);
  const std::string bytes = writer.update(picture);
  model.apply(bytes);
  expectShows(model, picture);
  // A single true-colour pen can take 33 bytes, so the limit leaves room for about one pen and a
  // few cursor sequences.
  EXPECT_LT(bytes.size(), 64u) << bytes;
}

TEST(TerminalPictureWriter, AFullScreenRedrawStaysSmall) {
  const Console console = lessonScreen();
  PictureWriter writer(ColourDepth::TrueColour);
  const std::string bytes = writer.update(composeScreen(console, Adapter::Colour, FULL));
  // With 2000 cells this is about four bytes a cell, far too few to repeat a true-colour pen of
  // some 30 bytes for each one. Neighbours with the same look have to share it.
  EXPECT_LT(bytes.size(), 8192u);
}

TEST(TerminalPictureWriter, AfterInvalidatingEveryCellIsDrawnAgain) {
  const Console console = lessonScreen();
  PictureWriter writer(ColourDepth::TrueColour);
  const Picture picture = composeScreen(console, Adapter::Colour, FULL);
  writer.update(picture);
  writer.invalidate();
  // This model has seen nothing of the first update, so the bytes sent after invalidate() must be
  // enough by themselves.
  test::TerminalModel model(FULL.columns, FULL.rows);  // a terminal that lost everything
  model.apply(writer.update(picture));
  expectShows(model, picture);
}

TEST(TerminalPictureWriter, ColoursInTheTerminalsOwnTerms) {
  Console console;
  console.selectAdapter(Adapter::Colour);
  console.setTextMode(true);
  console.setColours(14, 1, 0);
  console.clearScreen();
  console.print("Y");
  const Picture picture = composeScreen(console, Adapter::Colour, TerminalSize{40, 25});
  struct Case {
    ColourDepth depth;
    const char* expected;  // the pen for yellow on blue
  };
  // Yellow is 255,255,85 and blue 0,0,170. In the 256-colour cube the nearest levels are 5,5,1 and
  // 0,0,3, which gives 16 + 180 + 30 + 1 = 227 and 16 + 3 = 19. With sixteen colours yellow is the
  // bright foreground 93 and blue the background 44.
  const Case cases[] = {
      {ColourDepth::TrueColour, "\x1b[0;38;2;255;255;85;48;2;0;0;170mY"},
      {ColourDepth::Palette256, "\x1b[0;38;5;227;48;5;19mY"},
      {ColourDepth::Sixteen, "\x1b[0;93;44mY"},
  };
  for (const Case& c : cases) {
    PictureWriter writer(c.depth);
    // The expected text ends in Y, so the pen must stand directly before its letter; what else the
    // update sends is left open.
    EXPECT_NE(writer.update(picture).find(c.expected), std::string::npos) << static_cast<int>(c.depth);
  }
}

TEST(TerminalPictureWriter, CursorShapeFollowsTheScanLines) {
  Console console;  // monochrome
  console.showCursor(true);
  PictureWriter writer(ColourDepth::TrueColour);
  test::TerminalModel model(FULL.columns, FULL.rows);
  model.apply(writer.update(composeScreen(console, Adapter::Mono, FULL)));
  EXPECT_EQ(model.cursorShape, 3);  // blinking underline
  // No cell changes between the two updates, so a new cursor shape alone must be enough to make
  // the writer send something.
  console.setCursorShape(2, 12);    // insert mode
  model.apply(writer.update(composeScreen(console, Adapter::Mono, FULL)));
  EXPECT_EQ(model.cursorShape, 1);  // blinking block
}

}  // namespace
}  // namespace ks
