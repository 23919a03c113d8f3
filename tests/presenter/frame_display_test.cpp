// Putting a frame on the screen, and the answer field that line 111 describes.
#include <gtest/gtest.h>

#include "tests/presenter/support/presenter_machine.h"

namespace ks::test {
namespace {

// A presenter on an 80-byte lesson with a text frame in slot 1 on the screen.
Presenter& withShownFrame(PresenterMachine& m, std::string_view lesson = ONE_FRAME) {
  // The lesson must be prepared before startedUp() hands over the presenter. Slot 1 is named for
  // loading before loadFrame, which is given no slot itself, and then for showing, so that
  // shownSlot() is the frame just loaded. Tests that need the frame painted call showFrame
  // themselves.
  m.prepare(lesson);
  Presenter& p = m.startedUp();
  p.loader.loadSlot = 1;
  loadFrame(p);
  p.loader.showSlot = 1;
  return p;
}

// One text for the field line and the five field values expected from it.
struct FieldCase {
  const char* line;
  int row, col, len, hlt, mov;
};

// Whenever the line sets something, the field is cut to end two columns inside the record
// width: the default length of W - 2 from column 1 becomes W - 3.
TEST(FieldAttributes, KeywordAndPositionalForms) {
  // With column c the length may be at most 80 - 2 - c: column 10 gives 68, column 78 gives 0, and
  // a shorter length such as 20 from column 5 is kept. A value out of range or too large leaves
  // its default, and a line that sets nothing, such as col=79, also leaves the length at 78.
  const FieldCase cases[] = {
      {"", 16, 1, 78, 5, 1},
      {" ", 16, 1, 78, 5, 1},
      {"row=20", 16, 1, 78, 5, 1},  // out of range, and the positional form reads 0
      {"Row = 12, Len 30", 12, 1, 30, 5, 1},
      {"ROW==  3 mov=0", 3, 1, 77, 5, 0},
      {"12,5,20,2,0", 12, 5, 20, 2, 0},
      {",,,0", 16, 1, 77, 0, 1},
      {"col=30 len=50", 16, 30, 48, 5, 1},  // 30 + 50 + 2 > 80
      {"col=78", 16, 78, 0, 5, 1},
      {"col=79", 16, 1, 78, 5, 1},
      {"arrow 3", 3, 1, 77, 5, 1},  // "row" inside a word counts
      {"row=5 hlt=9", 5, 1, 77, 5, 1},
      {"row x7", 16, 1, 78, 5, 1},
      {"3.6, 1 0", 4, 10, 68, 5, 1},  // rounded; blanks inside a number ignored
      {"1e999,2", 16, 2, 76, 5, 1},
      {"row=99999999999999999999", 16, 1, 78, 5, 1},
      {"  2 , 3 , 4 , 1 , 2 , 9", 2, 3, 4, 1, 2},
  };
  // Each case gets its own machine, so no field value can carry over from the case before.
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.line);
    PresenterMachine m;
    Presenter& p = withShownFrame(m);
    // The text goes straight into the loaded slot, which spares each case a lesson of its own;
    // readFieldAttributes then works on the shown slot.
    p.shownSlot().line(FIELD_ATTRIBUTES_LINE) = c.line;
    readFieldAttributes(p);
    const AnswerField& field = p.display.field;
    EXPECT_EQ(field.fieldRow, c.row);
    EXPECT_EQ(field.fieldCol, c.col);
    EXPECT_EQ(field.fieldLen, c.len);
    EXPECT_EQ(field.fieldHlt, c.hlt);
    EXPECT_EQ(field.fieldMov, c.mov);
  }
}

// The first reading moves the row and, with hlt=0, turns both field colours to 0. The second reads
// an empty line on the same presenter, so row 16 and foreground 7 can only come from the defaults
// being set again.
TEST(FieldAttributes, EachFrameStartsFromTheDefaults) {
  PresenterMachine m;
  Presenter& p = withShownFrame(m);
  p.shownSlot().line(FIELD_ATTRIBUTES_LINE) = "row=3 hlt=0";
  readFieldAttributes(p);
  EXPECT_EQ(p.display.field.fieldForeground, 0);
  EXPECT_EQ(p.display.field.fieldBackground, 0);
  p.shownSlot().line(FIELD_ATTRIBUTES_LINE) = "";
  readFieldAttributes(p);
  EXPECT_EQ(p.display.field.fieldRow, 16);
  EXPECT_EQ(p.display.field.fieldForeground, 7);
}

// With foreground 7 on 1 the bright foreground is 15; code 3 adds 8 to it and code 4 adds 16,
// giving 23 and 31. From 15 the same sum for code 4 would be 39 and is held at 31. Code 2 swaps
// the pair, but 15 on 0 stays as it is; code 0 writes the background on itself, and an unknown
// code gives the plain colours.
TEST(HighlightTable, GivesTheFieldColoursAndClampsThem) {
  struct Case {
    int foreground, background;
    char code;
    Colours expected;
  } cases[] = {
      {7, 1, '1', {15, 1}}, {7, 1, ' ', {15, 1}}, {7, 1, '2', {1, 7}},  {7, 1, '3', {23, 1}},
      {7, 1, '4', {31, 1}}, {7, 1, '5', {7, 1}},  {7, 1, '0', {1, 1}},  {7, 1, 'x', {7, 1}},
      {15, 0, '2', {15, 0}}, {15, 0, '1', {23, 0}}, {15, 0, '4', {31, 0}}, {15, 0, '3', {31, 0}},
      {10, 7, '0', {7, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.code) + " on " + std::to_string(c.foreground));
    PresenterMachine m;
    Presenter& p = withShownFrame(m);
    p.handover.foregroundColour = c.foreground;
    p.handover.backgroundColour = c.background;
    // The bright foreground is held apart from the handover colours, so it is set here to match
    // the changed foreground.
    p.screen.brightForeground = c.foreground + 8;
    EXPECT_EQ(highlightColours(p, c.code), c.expected);
  }
}

TEST(ShowFrame, WritesEveryLineOnItsRowFromTheTextMargin) {
  std::string lesson = "width 40\nframe text\n";
  for (int i = 1; i <= 24; ++i) lesson += std::to_string(i) + "|Line " + std::to_string(i) + "\n";
  lesson += "eof\n";
  PresenterMachine m("", colourHandover());
  Presenter& p = withShownFrame(m, lesson);
  showFrame(p);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(m.from(row, 2), "Line " + std::to_string(row)) << row;
  EXPECT_EQ(m.row(25), "");
  EXPECT_EQ(m.screen().cursorRow, 24);  // the last line ends no line: nothing scrolled
  EXPECT_FALSE(m.screen().cursorVisible);
  // The slot holds the line filled with blanks to the lesson width less two: 6 letters and 32
  // blanks make 38 for width 40.
  EXPECT_EQ(p.shownSlot().line(1), "Line 1" + std::string(32, ' '));
  EXPECT_EQ(p.display.shownFrameStart, 0);
}

TEST(ShowFrame, AQuestionFrameShowsFifteenRowsAndAMatchingFrameTwelve) {
  for (const char* kind : {"ques", "match"}) {
    SCOPED_TRACE(kind);
    std::string lesson = std::string("frame ") + kind + "\n";
    // Sixteen lines are one more than a question frame shows and four more than a matching frame
    // does, so the row after the last one shown proves the cut.
    for (int i = 1; i <= 16; ++i) lesson += std::to_string(i) + "|Line " + std::to_string(i) + "\n";
    PresenterMachine m;
    Presenter& p = withShownFrame(m, lesson + "eof\n");
    showFrame(p);
    const int rows = std::string_view(kind) == "ques" ? 15 : 12;
    EXPECT_EQ(m.from(rows, 2), "Line " + std::to_string(rows));
    EXPECT_EQ(m.row(rows + 1), "");
  }
}

TEST(ShowFrame, ALessonWiderThanTheScreenIsCutAtTheRightEdge) {
  // 126 letters fill a lesson line of width 128 exactly. From column 2 the 80-column screen has
  // room for 79 of them; the cut is made on the screen alone, and the slot keeps the whole line.
  const std::string wide(126, 'w');
  PresenterMachine m;
  Presenter& p = withShownFrame(m, "width 128\nframe text\n1|" + wide + "\n2|Second\neof\n");
  showFrame(p);
  EXPECT_EQ(m.from(1, 2), std::string(79, 'w'));
  EXPECT_EQ(m.from(2, 2), "Second");
  EXPECT_EQ(p.shownSlot().line(1), wide);
}

}  // namespace
}  // namespace ks::test
