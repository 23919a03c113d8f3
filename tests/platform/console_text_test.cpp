/*
 * Checks the text console through its public calls: where printing leaves the cursor, what lands
 * in the cells and their colour attributes, when rows scroll, and how the label line on row 25 and
 * the two adapters' screens behave. The printing tests take a console from textConsole, print to
 * it, and read the outcome back through trimmed, cursorOf or the attribute calls. Rows and columns
 * count from 1. Each test builds its own consoles, so no state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/console/console.h"
#include "platform/error.h"
#include "tests/support/error_of.h"

namespace ks {
namespace {

std::string trimmed(const Console& console, int row) {
  std::string text = console.rowText(row);
  // On a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased and the result is empty.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

struct Position {
  int row;
  int column;
  bool operator==(const Position&) const = default;
};

Position cursorOf(const Console& console) { return {console.cursorRow(), console.cursorColumn()}; }

// Gives a console with row 25 free for output, since a new console starts with its label line on.
// The adapter has to be chosen before the width: the monochrome one stays at 80 columns when asked
// for 40.
Console textConsole(int width = 80) {
  Console console;
  if (width == 40) console.selectAdapter(Adapter::Colour);
  console.setKeyLine(false);
  console.setWidth(width);
  return console;
}

TEST(ConsoleText, EndingsMoveTheCursorAsPrintDoes) {
  struct Case {
    int width;
    int startColumn;
    std::string text;
    LineEnd end;
    Position cursor;
  };
  // Zones start every 14 columns: 1, 15, 29, 43, 57, 71. From column 60 "AB" leaves the cursor at
  // 62, so the next start is 71; from 71 it leaves 73, and with no start up to column 80 the
  // cursor goes to column 1 of row 6. At width 40, text from column 29 ends at 31 and the next
  // start, 43, is off the row. The empty text at 15 shows that a cursor already on a zone start
  // still moves on, to 29.
  const Case cases[] = {
      {80, 1, "AB", LineEnd::NewLine, {6, 1}},
      {80, 1, "AB", LineEnd::Stay, {5, 3}},
      {80, 1, "AB", LineEnd::NextZone, {5, 15}},
      {80, 1, "ABCDEFGHIJKLMN", LineEnd::NextZone, {5, 29}},  // a full zone moves on to the next one
      {80, 15, "", LineEnd::NextZone, {5, 29}},
      {80, 60, "AB", LineEnd::NextZone, {5, 71}},
      {80, 71, "AB", LineEnd::NextZone, {6, 1}},  // no zone left on the row
      {40, 20, "AB", LineEnd::NextZone, {5, 29}},
      {40, 29, "AB", LineEnd::NextZone, {6, 1}},
      {80, 1, "", LineEnd::NewLine, {6, 1}},
  };
  for (const Case& c : cases) {
    Console console = textConsole(c.width);
    // Row 5 is far enough from row 24 that a line end shows as row 6 and not as a scroll.
    console.locate(5, c.startColumn);
    console.print(c.text, c.end);
    EXPECT_EQ(cursorOf(console), c.cursor) << c.text << " from column " << c.startColumn << " at " << c.width;
  }
}

TEST(ConsoleText, NextZoneBlanksTheSkippedCells) {
  Console console = textConsole();
  console.locate(3, 1);
  console.print("XXXXXXXXXXXXXXXXXXXX", LineEnd::Stay);
  console.locate(3, 1);
  console.print("AB", LineEnd::NextZone);
  console.print("C", LineEnd::Stay);
  // "AB" fills columns 1 and 2, the jump to column 15 blanks 3 to 14, "C" takes 15, and the old
  // X's survive in 16 to 20. Moving the cursor without writing blanks would leave X's between "AB"
  // and "C".
  EXPECT_EQ(trimmed(console, 3), "AB            CXXXXX");
}

TEST(ConsoleText, TextReachingTheLastColumnContinuesOnTheNextRow) {
  Console console = textConsole();
  console.locate(2, 78);
  console.print("ABCDE", LineEnd::Stay);
  // Columns 78 to 80 take "ABC"; the remaining two letters start row 3, which leaves the cursor at
  // column 3.
  EXPECT_EQ(console.rowText(2).substr(77), "ABC");
  EXPECT_EQ(trimmed(console, 3), "DE");
  EXPECT_EQ(cursorOf(console), (Position{3, 3}));
}

TEST(ConsoleText, ARowFilledExactlyAndEndedGivesNoBlankRow) {
  Console console = textConsole(40);
  console.locate(4, 1);
  console.print("next row", LineEnd::Stay);
  console.locate(3, 1);
  console.print(std::string(40, '='), LineEnd::NewLine);
  // The line end uses up the wrap that the fortieth character left waiting. Wrapping at once and
  // then ending the line would put the cursor on row 5 and skip a row.
  EXPECT_EQ(cursorOf(console), (Position{4, 1}));
  console.print("Z", LineEnd::Stay);
  // "Z" replaces the "n" of "next row" and the rest stays: arriving on a row by a line end does
  // not clear it.
  EXPECT_EQ(trimmed(console, 4), "Zext row");
}

// With LineEnd::Stay the wrap after the last column is held back. It happens when the next
// character is printed, and on row 24 that is also the moment of the scroll.
TEST(ConsoleText, ARowFilledExactlyAndLeftStaysUntilMoreTextComes) {
  Console console = textConsole();
  for (int row = 1; row <= 24; ++row) {
    console.locate(row, 1);
    console.print("row " + std::to_string(row), LineEnd::Stay);
  }
  console.locate(24, 1);
  console.print(std::string(80, '-'), LineEnd::Stay);
  EXPECT_EQ(trimmed(console, 1), "row 1") << "filling row 24 must not scroll";
  EXPECT_EQ(console.cursorRow(), 24);
  console.print("!", LineEnd::Stay);
  // The "!" brings the held wrap: rows move up by one, the dashes go from row 24 to 23, and "!"
  // starts the emptied row 24.
  EXPECT_EQ(trimmed(console, 1), "row 2");
  EXPECT_EQ(trimmed(console, 23), std::string(80, '-'));
  EXPECT_EQ(trimmed(console, 24), "!");
}

TEST(ConsoleText, ALineEndedOnRow24ScrollsRows1To24Only) {
  Console console = textConsole();
  for (int row = 1; row <= 25; ++row) {
    console.locate(row, 1);
    console.print("row " + std::to_string(row), LineEnd::Stay);
  }
  // Set after the rows are filled, so that a blue background on row 24 can come only from the
  // scroll and not from the earlier printing.
  console.setColours(7, 1);
  console.locate(24, 10);
  console.print("end", LineEnd::NewLine);
  EXPECT_EQ(trimmed(console, 1), "row 2");
  // "row 24" takes columns 1 to 6, 7 to 9 stay blank, and "end" starts at 10; the line then moves
  // up to row 23.
  EXPECT_EQ(trimmed(console, 23), "row 24   end");
  EXPECT_EQ(trimmed(console, 24), "");
  // The attribute holds the background in the high four bits and the foreground in the low four:
  // background 1 and foreground 7 give 0x17.
  EXPECT_EQ(console.attributeAt(24, 1), 0x17) << "the new row takes the background in force";
  EXPECT_EQ(trimmed(console, 25), "row 25");
  EXPECT_EQ(cursorOf(console), (Position{24, 1}));
}

TEST(ConsoleText, Row25IsOutputSpaceWithTheLabelLineOff) {
  Console console = textConsole();
  console.locate(25, 30);
  console.print("Press", LineEnd::Stay);
  EXPECT_EQ(console.rowText(25).substr(29, 5), "Press");
  console.setKeyLine(false);
  EXPECT_EQ(console.rowText(25).substr(29, 5), "Press") << "switching an absent line off keeps the row";
  // With no label line on it, row 25 is cleared like the other rows.
  console.clearScreen();
  EXPECT_EQ(trimmed(console, 25), "");
}

TEST(ConsoleText, WritesInTheColoursInForce) {
  Console console = textConsole();
  console.setColours(30, 1);  // bright yellow, blinking, on blue
  console.locate(1, 1);
  console.print("A", LineEnd::Stay);
  // A background of -1 keeps the one in force, here 1.
  console.setColours(1, -1);
  console.print("B", LineEnd::Stay);
  // Foreground 30 is 16 + 14: the 16 asks for blinking, which is bit 0x80 of the attribute, and 14
  // is the colour. With background 1 that makes 0x80 + 0x10 + 0x0E = 0x9E.
  EXPECT_EQ(console.attributeAt(1, 1), 0x9E);
  EXPECT_EQ(console.attributeAt(1, 2), 0x11);
  EXPECT_EQ(console.charAt(1, 2), 'B');
}

TEST(ConsoleText, ClearFillsTheBackgroundAndHomesTheCursor) {
  Console console = textConsole(40);
  console.print("some text", LineEnd::NewLine);
  console.setColours(14, 4, 2);
  console.clearScreen();
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= 40; ++column) {
      ASSERT_EQ(console.charAt(row, column), ' ');
      // Foreground 14 on background 4 gives 0x4E. The third colour, 2, is the border and does not
      // enter the cells.
      ASSERT_EQ(console.attributeAt(row, column), 0x4E) << row << "," << column;
    }
  }
  EXPECT_EQ(cursorOf(console), (Position{1, 1}));
  EXPECT_EQ(console.border(), 2);
}

TEST(ConsoleText, LabelLineShowsTheTenTextsAndGoesAway) {
  Console console;
  console.setKeyText(1, "Help");
  console.setKeyText(4, "MUSIC!!!");
  console.setKeyText(10, "Q\r");
  // Each label takes 8 columns: one digit, six characters of text and a blank, so ten of them fill
  // 80. "MUSIC!!!" is cut to "MUSIC!", key 10 shows as 0, and the carriage return after "Q" shows
  // as a blank.
  EXPECT_EQ(console.rowText(25),
            "1Help   2       3       4MUSIC! 5       6       7       8       9       0Q      ");
  EXPECT_EQ(console.attributeAt(25, 1), 0x07);
  EXPECT_EQ(console.attributeAt(25, 2), 0x70);
  console.clearScreen();
  EXPECT_EQ(console.rowText(25).substr(0, 8), "1Help   ") << "clearing keeps the labels";
  console.setKeyLine(false);
  EXPECT_EQ(trimmed(console, 25), "");
  // The cut to six characters is for display; the stored text stays whole, even with the line
  // switched off.
  EXPECT_EQ(console.keyText(4), "MUSIC!!!");
}

// A program started on the colour display: the key line is there, and the monochrome screen,
// not in use, is blank (it showed a key line of its own nobody had asked for).
TEST(ConsoleText, TheKeyLineIsOnTheAdapterStartedOnOnly) {
  const auto blank = [](const AdapterScreen& screen) {
    for (int column = 1; column <= 80; ++column)
      if (screen.at(25, column).ch != ' ') return false;
    return true;
  };
  for (const Adapter starting : {Adapter::Mono, Adapter::Colour}) {
    const Console console(starting);
    const Adapter other = starting == Adapter::Mono ? Adapter::Colour : Adapter::Mono;
    EXPECT_EQ(console.activeAdapter(), starting);
    EXPECT_EQ(console.screen(starting).at(25, 1).ch, '1');
    EXPECT_TRUE(blank(console.screen(other))) << "row 25 of the display not in use";
  }
}

TEST(ConsoleText, EachAdapterKeepsItsOwnScreen) {
  Console console;
  console.setKeyLine(false);
  console.print("on the monochrome", LineEnd::NewLine);
  console.selectAdapter(Adapter::Colour);
  console.clearScreen();
  console.print("on the colour", LineEnd::NewLine);
  // The colour adapter starts at 40 columns, without a call to setWidth.
  EXPECT_EQ(console.width(), 40);
  EXPECT_EQ(trimmed(console, 1), "on the colour");
  EXPECT_EQ(console.screen(Adapter::Mono).at(1, 1).ch, 'o');
  // The line end on the monochrome screen left its cursor on row 2; clearing and printing on the
  // colour screen did not move it.
  EXPECT_EQ(console.screen(Adapter::Mono).cursorRow, 2);
  console.selectAdapter(Adapter::Mono);
  // A width of 40 is passed over in silence here, while a width no adapter has, such as 60, raises
  // an error.
  console.setWidth(40);
  EXPECT_EQ(console.width(), 80) << "the monochrome adapter has only 80 columns";
}

TEST(ConsoleText, ColourBurstOnlyOnTheColourAdapter) {
  Console console;
  console.setTextMode(true);
  EXPECT_FALSE(console.screen().colourBurst);
  console.selectAdapter(Adapter::Colour);
  console.setTextMode(true);
  EXPECT_TRUE(console.screen().colourBurst);
  console.setTextMode(false);
  EXPECT_FALSE(console.screen().colourBurst);
}

TEST(ConsoleText, OutOfRangeRequestsRaiseIllegalFunctionCall) {
  Console console;
  const auto raises5 = [](auto action) { return test::errorOf(action) == ERR_ILLEGAL_FUNCTION_CALL; };
  EXPECT_TRUE(raises5([&] { console.locate(26, 1); }));
  EXPECT_TRUE(raises5([&] { console.locate(1, 81); }));
  EXPECT_TRUE(raises5([&] { console.setColours(32, 0); }));
  EXPECT_TRUE(raises5([&] { console.setColours(7, 16); }));
  EXPECT_TRUE(raises5([&] { console.setColours(7, 0, 16); }));
  EXPECT_TRUE(raises5([&] { console.setWidth(60); }));
  EXPECT_TRUE(raises5([&] { console.setKeyText(11, "x"); }));
  EXPECT_TRUE(raises5([&] { (void)console.charAt(0, 1); }));
  EXPECT_TRUE(raises5([&] { console.setCursorShape(0, 32); }));
  console.selectAdapter(Adapter::Colour);
  // The column limit follows the width of the active adapter, so 41 is refused here though it fits
  // on an 80 column screen.
  EXPECT_TRUE(raises5([&] { console.locate(1, 41); }));
}

TEST(ConsoleText, EveryChangeMovesTheGeneration) {
  Console console;
  std::uint64_t seen = console.generation();
  // Stores the new generation on every call, so each check covers just the step before it. Only a
  // difference is asked for, not by how much the count moves.
  const auto changed = [&] {
    const bool moved = console.generation() != seen;
    seen = console.generation();
    return moved;
  };
  console.print("x", LineEnd::Stay);
  EXPECT_TRUE(changed());
  console.locate(3, 3);
  EXPECT_TRUE(changed());
  console.showCursor(true);
  EXPECT_TRUE(changed());
  console.setCursorShape(0, 12);
  EXPECT_TRUE(changed());
  console.writeCrtRegister(2, 44);
  EXPECT_TRUE(changed());
  console.setKeyText(1, "a");
  EXPECT_TRUE(changed());
  console.selectAdapter(Adapter::Colour);
  EXPECT_TRUE(changed());
  // The register was written with the monochrome adapter active and still reads 44 after the
  // switch to the colour one.
  EXPECT_EQ(console.crtRegister(2), 44);
}

}  // namespace
}  // namespace ks
