// The lesson list: the lessons of the drive in name order under the instructions, the pointer
// and its wrapping moves, and the confirmation screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/lesson_chooser.h"
#include "tests/frontend/support/course_drive.h"
#include "tests/frontend/support/front_end_machine.h"

namespace ks::test {
namespace {

// The pointer is one character, code 16, which code page 437 draws as a solid arrowhead to the
// right.
const std::string POINTER_TEXT(1, '\x10');

// The front end entered at the title screen (back from a lesson), with these lessons on B.
struct ChooserScene {
  // The lessons are put on the drive and the run state is set before anything runs, so the front
  // end finds both when choose starts it.
  explicit ChooserScene(const std::vector<std::string>& lessons) {
    for (const std::string& name : lessons) putLesson(m.machine(), 'B', name);
    m.setRunState(3);
  }
  // Enter on the title screen, then the keys.
  Ending choose(std::string_view keys) { return m.run("{Enter}" + std::string(keys)); }
  FrontEndMachine m;
};

// Created from the highest number down, so a list in rising order can only come from sorting. The
// zero in L01 to L09 makes name order equal number order; without it L10 would come before L2.
std::vector<std::string> numberedLessons(int count) {
  std::vector<std::string> names;
  for (int i = count; i >= 1; --i) names.push_back((i < 10 ? "L0" : "L") + std::to_string(i));
  return names;
}

// Deliberately out of name order. Sorted, they are entries 1 to 7: ALPHA, BETA, DELTA, EPSILON,
// ETA, GAMMA, ZETA, in rows of three, three and one. The tests below count on these places.
const std::vector<std::string> SEVEN = {"GAMMA", "ALPHA", "ETA", "BETA", "ZETA", "DELTA", "EPSILON"};

TEST(ChooserList, SevenLessonsFillThreeRowsInNameOrderUnderTheInstructions) {
  ChooserScene scene(SEVEN);
  FrontEndMachine& m = scene.m;
  ASSERT_TRUE(scene.choose("").waitingForKey);
  EXPECT_EQ(m.row(1), "");
  EXPECT_EQ(m.row(2), at(22, "To choose a lesson, use the arrows"));
  // Codes 18 to 1B (hex) are the up, down, right and left arrows. Ten blanks after column 22 put
  // the first at column 32, where its attribute is checked below.
  EXPECT_EQ(m.row(3), at(22, "          \x18   \x19   \x1A   \x1B"));
  EXPECT_EQ(m.row(4), at(22, "on your keyboard to move the"));
  EXPECT_EQ(m.row(5), at(22, "pointer (\x10) to the lesson you want."));
  EXPECT_EQ(m.row(6), at(22, "Then press  " + std::string(ENTER) + "."));
  EXPECT_EQ(m.row(7), "");
  EXPECT_EQ(m.row(8), at(22, "To look for a lesson on a different"));
  EXPECT_EQ(m.row(9), at(22, "diskette, press the Esc key."));
  EXPECT_EQ(m.row(11), at(22, "These lessons are on drive B:"));
  EXPECT_EQ(m.row(12), "");
  // The literal is split after \x10 because a hex escape takes in every hex digit that follows,
  // and the A of ALPHA is one. The pointer has column 24 to itself; names start at 25, 36 and 47,
  // eleven apart, so the rows without a pointer begin one column further right.
  EXPECT_EQ(m.row(13), at(24, "\x10" "ALPHA      BETA       DELTA"));
  EXPECT_EQ(m.row(14), at(25, "EPSILON    ETA        GAMMA"));
  EXPECT_EQ(m.row(15), at(25, "ZETA"));
  EXPECT_EQ(m.row(16), "");
  EXPECT_EQ(m.row(25), "");

  const std::uint8_t bright = makeAttribute(15, 0);
  const std::uint8_t plain = makeAttribute(7, 0);
  EXPECT_EQ(m.attribute(3, 32), bright);       // the up arrow
  // "pointer (" is nine characters from column 22, so the pointer stands at 31 and the plain
  // bracket at 30.
  EXPECT_EQ(m.attribute(5, 31), bright);       // the pointer in the text
  EXPECT_EQ(m.attribute(5, 30), plain);
  EXPECT_EQ(m.attribute(6, 34), bright);       // the Enter picture
  EXPECT_EQ(m.attribute(9, 42), bright);       // Esc
  EXPECT_EQ(m.attribute(11, 22), bright);
  EXPECT_EQ(m.attribute(13, 24), bright);      // the pointer on the list
  EXPECT_EQ(m.attribute(13, 25), plain);
}

// The lesson of an Author's try ($TRY, which sorts first) is never listed.
TEST(ChooserList, TheScanSaysToWaitAndTakesTheFourteenCharacterEntries) {
  FrontEndMachine m;
  for (const std::string name : {"ZETA", "ALPHA", "$TRY", "EPSILON"}) putLesson(m.machine(), 'B', name);
  FrontEnd frontEnd(m.pc());
  frontEnd.prompt.lessonDriveLetter = "B";
  // Calls the scan by itself, without the title screen, so the waiting message is still there to
  // read and the entries can be inspected.
  ASSERT_FALSE(m.call(frontEnd, "", scanLessons).waitingForKey);
  EXPECT_EQ(m.row(12), at(22, "Please wait while I find out which"));
  EXPECT_EQ(m.row(13), at(22, "lessons are available for you..."));
  EXPECT_FALSE(m.pc().console.screen().cursorVisible);
  // The drive and colon, the name filled with blanks to eight, and the extension: 2 + 8 + 4 = 14
  // characters.
  const std::vector<std::string> entries = {"B:ALPHA   .CBT", "B:EPSILON .CBT", "B:ZETA    .CBT"};
  EXPECT_EQ(frontEnd.chooser.lessonEntries, entries);
  EXPECT_EQ(frontEnd.chooser.entryCount, 3);
  // A drive with no folder is not ready: no lessons, and the next scan starts from nothing.
  frontEnd.prompt.lessonDriveLetter = "Q";
  // Uses the same front end again on purpose: entries left from drive B would show here if the
  // scan only added to the list.
  ASSERT_FALSE(m.call(frontEnd, "", scanLessons).waitingForKey);
  EXPECT_TRUE(frontEnd.chooser.lessonEntries.empty());
  EXPECT_EQ(frontEnd.chooser.entryCount, 0);
}

// The move from one entry by one key, on a list of so many entries, as the student sees it.
int moved(int from, int keyCode, int entryCount) {
  // pointerMove is not told how long the list is, so its result may lie outside it. placeOfEntry
  // knows the count and the key and brings e back: Up from entry 1 ends at 7 in a list of 7 but at
  // 28 in a list of 30.
  int e = pointerMove(from, keyCode);
  placeOfEntry(e, entryCount, keyCode);
  return e;
}

// With 7 entries the rows are 1 2 3, 4 5 6 and 7. Up from 2 goes to 5, the last entry in that
// column, since the third row holds only 7. Right from 7 stays there, alone in its row; with 8
// entries, Right from 8 goes back to 7.
TEST(ChooserList, ArrowsWrapWithinTheColumnOrTheRow) {
  struct Case {
    int entries, from, key, to;
  } cases[] = {
      {7, 2, scan::UP, 5},    {7, 7, scan::RIGHT, 7}, {7, 7, scan::LEFT, 7},  {7, 6, scan::DOWN, 3},
      {7, 1, scan::UP, 7},    {7, 3, scan::UP, 6},    {7, 5, scan::DOWN, 2},  {7, 7, scan::DOWN, 1},
      {7, 1, scan::LEFT, 3},  {7, 3, scan::RIGHT, 1}, {7, 4, scan::RIGHT, 5}, {7, 2, scan::DOWN, 5},
      {8, 8, scan::RIGHT, 7}, {8, 7, scan::LEFT, 8},  {8, 3, scan::UP, 6},    {1, 1, scan::RIGHT, 1},
      {1, 1, scan::UP, 1},    {1, 1, scan::LEFT, 1},  {30, 1, scan::UP, 28},  {30, 29, scan::DOWN, 2},
      {30, 30, scan::RIGHT, 28}, {30, 28, scan::LEFT, 30},
  };
  for (const Case& c : cases)
    EXPECT_EQ(moved(c.from, c.key, c.entries), c.to) << c.entries << " entries, from " << c.from << " key " << c.key;
}

// Each case starts at entry 1, row 13, column 24. "k{Down}" goes left, wrapping to entry 3 in
// column 46, and then down to entry 6 in row 14. Three moves right or down come back to the start,
// as the list is three wide and its first column three deep.
TEST(ChooserList, ThePointerMovesOnTheScreenAndTheLetterKeysAreArrows) {
  struct Case {
    std::string_view keys;
    int row, column;
  } cases[] = {
      {"{Up}", 15, 24},          {"h", 15, 24},        {"{Right}", 13, 35}, {"m", 13, 35},
      {"{Right}{Right}{Right}", 13, 24}, {"{Down}{Down}{Down}", 13, 24}, {"{Left}", 13, 46},
      {"k{Down}", 14, 46},
  };
  for (const Case& c : cases) {
    ChooserScene scene(SEVEN);
    FrontEndMachine& m = scene.m;
    ASSERT_TRUE(scene.choose(c.keys).waitingForKey);
    int pointers = 0;
    // Looks at all nine places a pointer can have, so one that was drawn anew but not wiped from
    // its old place is noticed.
    for (int r = 13; r <= 15; ++r)
      for (const int column : {24, 35, 46})
        if (m.machine().text(r, column, 1) == POINTER_TEXT) ++pointers;
    EXPECT_EQ(pointers, 1) << c.keys << "\n" << m.screenText();
    EXPECT_EQ(m.machine().text(c.row, c.column, 1), POINTER_TEXT) << c.keys << "\n" << m.screenText();
  }
}

TEST(ChooserList, ThirtyFiveLessonsShowTheFirstThirty) {
  ChooserScene scene(numberedLessons(35));
  FrontEndMachine& m = scene.m;
  ASSERT_TRUE(scene.choose("").waitingForKey);
  for (int row = 0; row < 10; ++row) {
    auto name = [row](int column) {
      // The first row has entries 1, 2 and 3, the tenth 28, 29 and 30.
      const int n = 3 * row + column;
      return (n < 10 ? "L0" : "L") + std::to_string(n);
    };
    // The first row has one blank less because the pointer fills column 24; the names start at
    // column 25 in both cases. Three characters and eight blanks make the column width of eleven.
    const std::string expected = std::string(row == 0 ? 23 : 24, ' ') + (row == 0 ? POINTER_TEXT : "") + name(1) +
                                 std::string(8, ' ') + name(2) + std::string(8, ' ') + name(3);
    EXPECT_EQ(m.row(LIST_TOP_ROW + row), expected) << m.screenText();
  }
  // The row under the tenth is blank, so entries 31 to 35 are not drawn.
  EXPECT_EQ(m.row(23), "");
  // Up from the first entry lands on the last row of the thirty.
  ChooserScene again(numberedLessons(35));
  // If all 35 counted, Up from entry 1 would go to 34, the last of the first column; with thirty
  // it goes to 28.
  ASSERT_TRUE(again.choose("{Up}").waitingForKey);
  EXPECT_EQ(again.m.row(22), at(24, "\x10L28        L29        L30"));
}

TEST(ChooserList, OtherKeysBeepAndLeaveThePointer) {
  ChooserScene scene(SEVEN);
  FrontEndMachine& m = scene.m;
  ASSERT_TRUE(scene.choose("x{F1}{Home}").waitingForKey);
  // One beep for each of the three keys: a letter that is no arrow, a function key and a cursor
  // key the list does not use.
  EXPECT_EQ(m.beeps(), 3);
  EXPECT_EQ(m.machine().text(13, 24, 1), POINTER_TEXT);
}

TEST(ChooserList, EnterAsksForConfirmationOfTheLessonUnderThePointer) {
  ChooserScene scene(SEVEN);
  FrontEndMachine& m = scene.m;
  // Right moves from ALPHA to BETA, so the name on the confirmation must come from the pointer and
  // not from the first entry.
  ASSERT_TRUE(scene.choose("{Right}{Enter}").waitingForKey);
  EXPECT_EQ(m.row(8), at(25, "You have chosen BETA"));
  EXPECT_EQ(m.row(11), at(22, "Press " + std::string(ENTER) + " to take this lesson."));
  EXPECT_EQ(m.row(13), at(22, "Press Esc to choose another lesson."));
  EXPECT_EQ(m.columnOf(25, "F9"), 71);
  EXPECT_EQ(m.from(25, 73), "Quit");
  // "You have chosen " is 16 characters from column 25, so the bright name starts at 41.
  EXPECT_EQ(m.attribute(8, 41), makeAttribute(15, 0));
  EXPECT_EQ(m.attribute(11, 28), makeAttribute(15, 0));
  EXPECT_EQ(m.attribute(13, 28), makeAttribute(15, 0));
  // Esc takes columns 28 to 30; the blank after it is plain again.
  EXPECT_EQ(m.attribute(13, 31), makeAttribute(7, 0));
  EXPECT_FALSE(m.pc().console.screen().cursorVisible);
}

TEST(ChooserList, F9OnTheListOrTheConfirmationGoesBackToTheTitleScreen) {
  // The last case presses a key without a meaning on the confirmation first, to show that F9 still
  // works after it.
  for (std::string_view keys : {"{F9}", "{Enter}{F9}", "{Enter}x{F9}"}) {
    ChooserScene scene(SEVEN);
    ASSERT_TRUE(scene.choose(keys).waitingForKey);
    EXPECT_NE(scene.m.columnOf(10, TITLE_SCREEN), 0) << keys << "\n" << scene.m.screenText();
  }
}

TEST(ChooserList, EscOnTheConfirmationAsksForAnotherDiskette) {
  ChooserScene scene(SEVEN);
  FrontEndMachine& m = scene.m;
  ASSERT_TRUE(scene.choose("{Enter}{Esc}").waitingForKey);
  EXPECT_EQ(m.from(8, 24), "Insert the lesson you want to");
  // Enter there looks at the drive again: the list comes back, the pointer at the start.
  ChooserScene again(SEVEN);
  // Down puts the pointer on EPSILON before the diskette is asked for. Without that move the
  // pointer would be on ALPHA anyway, and the check could not tell a fresh start from a kept
  // place.
  ASSERT_TRUE(again.choose("{Down}{Enter}{Esc}{Enter}").waitingForKey);
  EXPECT_EQ(again.m.machine().text(13, 24, 6), "\x10" "ALPHA");
}

}  // namespace
}  // namespace ks::test
