#include <gtest/gtest.h>

#include <string>

#include "platform/backends/terminal/picture_writer.h"
#include "platform/backends/terminal/screen_picture.h"
#include "platform/backends/terminal/terminal_capabilities.h"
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

// The writer for a terminal that erases in the background colour, and one that does not, each
// with a model of that terminal.
struct Terminal {
  const char* name;
  Erase erase;
  test::TerminalModel::Erase model;
};
constexpr Terminal TERMINALS[] = {
    {"background colour erase", Erase::BackgroundColour, test::TerminalModel::Erase::InPen},
    {"erase in default colours", Erase::DefaultColours, test::TerminalModel::Erase::InDefault},
};

TEST(TerminalPictureWriter, TheTerminalShowsEachPictureAfterItsUpdate) {
  // Each step changes the console the way programs do; after each, the terminal must show
  // exactly the new picture.
  const std::vector<std::pair<const char*, void (*)(Console&)>> steps = {
      {"first picture", [](Console&) {}},
      {"one letter", [](Console& c) { c.poke(16, 30, Cell{'X', 0x1F}); }},
      {"scattered cells", [](Console& c) {
         c.poke(1, 1, Cell{0x01, 0x9E});
         c.poke(1, 5, Cell{'a', 0x17});
         c.poke(12, 80, Cell{0xDB, 0x4E});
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
      {"backspace", [](Console& c) {
         c.locate(20, 12);
         c.print(" ", LineEnd::Stay);
         c.locate(20, 12);
       }},
      {"a row's end blanked, in two colours", [](Console& c) {
         c.setColours(7, 1);
         c.locate(5, 30);
         c.print(std::string(51, ' '), LineEnd::Stay);
         c.setColours(7, 4);
         c.locate(6, 40);
         c.print(std::string(41, ' '), LineEnd::Stay);
       }},
      {"a long run blanked inside a row, a blinking one beside it", [](Console& c) {
         c.setColours(7, 1);
         c.locate(3, 5);
         c.print(std::string(30, ' '), LineEnd::Stay);
         c.setColours(23, 1);
         c.print(std::string(20, ' '), LineEnd::Stay);
       }},
      {"a new frame", [](Console& c) {
         c.setColours(7, 1, 1);
         c.clearScreen();
         c.locate(2, 3);
         c.print("The next frame of the lesson, much shorter than the last.");
         c.setColours(1, 7);
         c.locate(16, 3);
         c.print(std::string(40, ' '), LineEnd::Stay);
         c.locate(16, 3);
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
  for (const Terminal& terminal : TERMINALS) {
    SCOPED_TRACE(terminal.name);
    Console console = lessonScreen();
    PictureWriter writer(ColourDepth::TrueColour, CursorShapes::Decscusr, terminal.erase);
    test::TerminalModel model(FULL.columns, FULL.rows, terminal.model);
    for (const auto& [name, change] : steps) {
      SCOPED_TRACE(name);
      change(console);
      const Picture picture = composeScreen(console, console.activeAdapter(), FULL);
      model.apply(writer.update(picture));
      expectShows(model, picture);
    }
    if (terminal.erase == Erase::BackgroundColour) {
      EXPECT_GT(model.erases, 0);
    }
  }
}

// The monochrome display's underlined blanks: an erase would lose the line under them.
TEST(TerminalPictureWriter, UnderlinedBlanksAreWrittenNotErased) {
  Console console;  // monochrome
  console.setColours(1, 0);  // underline
  console.clearScreen();
  const Picture picture = composeScreen(console, Adapter::Mono, FULL);
  ASSERT_TRUE(picture.at(3, 3).look.underline);
  PictureWriter writer(ColourDepth::TrueColour, CursorShapes::Decscusr, Erase::BackgroundColour);
  test::TerminalModel model(FULL.columns, FULL.rows);
  model.apply(writer.update(picture));
  expectShows(model, picture);
}

// A terminal as the user left it: what the shell showed is no blank of any picture.
TEST(TerminalPictureWriter, TheFirstPictureCoversWhatTheTerminalShowedBefore) {
  const Console console = lessonScreen();
  const Picture picture = composeScreen(console, Adapter::Colour, FULL);
  for (const Terminal& terminal : TERMINALS) {
    SCOPED_TRACE(terminal.name);
    test::TerminalModel model(FULL.columns, FULL.rows, terminal.model);
    std::string shell = "\x1b[0;38;2;9;9;9;48;2;200;0;0m";
    for (int row = 1; row <= FULL.rows; ++row) shell += "\x1b[" + std::to_string(row) + "H" + std::string(80, 'x');
    model.apply(shell);
    PictureWriter writer(ColourDepth::TrueColour, CursorShapes::Decscusr, terminal.erase);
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

// On a slow line every byte of an answer typed is felt: a character and a backspace cost a few
// bytes, the cursor staying where it is shown.
TEST(TerminalPictureWriter, TypingIntoAFieldSendsAFewBytes) {
  for (const Terminal& terminal : TERMINALS) {
    SCOPED_TRACE(terminal.name);
    Console console = lessonScreen();
    console.setColours(0, 7);
    console.locate(16, 10);
    console.showCursor(true);
    console.print("    ", LineEnd::Stay);
    console.locate(16, 10);
    PictureWriter writer(ColourDepth::TrueColour, CursorShapes::Decscusr, terminal.erase);
    test::TerminalModel model(FULL.columns, FULL.rows, terminal.model);
    model.apply(writer.update(composeScreen(console, Adapter::Colour, FULL)));
    const std::vector<std::pair<const char*, void (*)(Console&)>> keys = {
        {"w", [](Console& c) { c.print("w", LineEnd::Stay); }},
        {"x", [](Console& c) { c.print("x", LineEnd::Stay); }},
        {"backspace", [](Console& c) {
           c.locate(16, 11);
           c.print(" ", LineEnd::Stay);
           c.locate(16, 11);
         }},
    };
    for (const auto& [name, key] : keys) {
      SCOPED_TRACE(name);
      key(console);
      const Picture picture = composeScreen(console, Adapter::Colour, FULL);
      const std::string bytes = writer.update(picture);
      model.apply(bytes);
      expectShows(model, picture);
      EXPECT_LE(bytes.size(), 4u) << bytes;
    }
  }
}

// The first screen: where the terminal's erase gives the same cells, the blanks around the text
// are erased, not written, and what is sent is the text and at most 400 bytes more (moves and
// colours; the label line alone takes twenty colour changes).
TEST(TerminalPictureWriter, AFullScreenIsItsTextAndLittleMore) {
  const Console console = lessonScreen();
  const Picture picture = composeScreen(console, Adapter::Colour, FULL);
  const std::size_t text = test::textBytesOf(picture);
  PictureWriter erasing(ColourDepth::Sixteen, CursorShapes::Decscusr, Erase::BackgroundColour);
  EXPECT_LE(erasing.update(picture).size(), text + 400);
  PictureWriter writing(ColourDepth::Sixteen);
  EXPECT_LT(writing.update(picture).size(), 8192u);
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
  const Case cases[] = {
      {ColourDepth::TrueColour, "\x1b[0;38;2;255;255;85;48;2;0;0;170m"},
      {ColourDepth::Palette256, "\x1b[0;38;5;227;48;5;19m"},
      {ColourDepth::Sixteen, "\x1b[0;93;44m"},
  };
  for (const Case& c : cases) {
    PictureWriter writer(c.depth);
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

namespace ks {
namespace {

// Erasing in the background colour only where the terminal is known to: a wrong guess would
// leave blanks in the terminal's own colours all over the screen.
TEST(TerminalPictureWriter, TheTerminalsNameSaysHowItErases) {
  struct Case {
    const char* term;
    bool insideTmux;
    Erase erase;
  } cases[] = {
      {"xterm", false, Erase::BackgroundColour},       {"xterm-256color", false, Erase::BackgroundColour},
      {"tmux-256color", false, Erase::BackgroundColour}, {"linux", false, Erase::BackgroundColour},
      {"rxvt-unicode-256color", false, Erase::BackgroundColour}, {"screen.xterm-256color", false, Erase::DefaultColours},
      {"screen", false, Erase::DefaultColours},         {"screen", true, Erase::BackgroundColour},
      {"screen-256color-bce", false, Erase::BackgroundColour}, {"vt100", false, Erase::DefaultColours},
      {"dumb", false, Erase::DefaultColours},           {"", false, Erase::DefaultColours},
      {"xtermish", false, Erase::DefaultColours},
  };
  for (const Case& c : cases) EXPECT_EQ(eraseOf(c.term, c.insideTmux), c.erase) << c.term << " " << c.insideTmux;
}

}  // namespace
}  // namespace ks
