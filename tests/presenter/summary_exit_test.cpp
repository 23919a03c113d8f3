// The end of a lesson: the leaving screen with its summary and score at both widths, the
// program diskette on one drive, and the hand-back to the front end with run state 3.
#include <gtest/gtest.h>

#include "presenter/records/leave_lesson.h"
#include "tests/presenter/support/presenter_machine.h"

namespace ks::test {
namespace {

// Checks how a lesson ends, reading back screen rows, attributes, beeps, run state and the started
// program from a headless machine. The score test starts the presenter up, sets its counters by
// hand and calls the leaving routine directly; the other tests run the whole program on a key
// script, so their screens depend on how many Enter keys the script holds. Each case builds its
// own machine, so no counter, key or screen carries over to the next.
struct ScoreCase {
  const char* name;
  // Counter index to value; a counter not listed keeps what start-up gave it.
  std::map<int, int> counters;
  const char* correct;    // the rows as they stand from the summary column
  const char* questions;
  const char* score;
};

// The percentage rounds to the nearest whole number with halves going up: 1 of 8 is 12.5 and shows
// 13, 1 of 200 is 0.5 and shows 1. No questions must give 0, not a division by zero. Right answers
// and questions are summed over the three kinds, 3+2+2 of 4+3+2 giving 7 of 9, and the six wrong
// answers change neither sum.
const ScoreCase SCORE_CASES[] = {
    {"no questions", {{SHOWN_TEXT, 5}}, "Number Correct  =   0", "Number Questions =  0", "         Score =  0  %"},
    {"2 of 3", {{SHOWN_QUESTION, 3}, {QUESTION_RIGHT, 2}}, "Number Correct  =   2", "Number Questions =  3",
     "         Score =  67  %"},
    {"1 of 8, half up", {{SHOWN_TRUE_FALSE, 8}, {TRUE_FALSE_RIGHT, 1}}, "Number Correct  =   1",
     "Number Questions =  8", "         Score =  13  %"},
    {"1 of 200", {{SHOWN_MATCHING, 200}, {MATCHING_RIGHT, 1}}, "Number Correct  =   1", "Number Questions =  200",
     "         Score =  1  %"},
    {"7 of 9 of all kinds",
     {{SHOWN_QUESTION, 4}, {SHOWN_TRUE_FALSE, 3}, {SHOWN_MATCHING, 2}, {QUESTION_RIGHT, 3}, {TRUE_FALSE_RIGHT, 2},
      {MATCHING_RIGHT, 2}, {QUESTION_WRONG, 6}},
     "Number Correct  =   7", "Number Questions =  9", "         Score =  78  %"},
    {"all right", {{SHOWN_QUESTION, 2}, {QUESTION_RIGHT, 2}}, "Number Correct  =   2", "Number Questions =  2",
     "         Score =  100  %"},
};

struct Width {
  const char* name;
  HandoverRecord handover;
  // Columns count from 1; each one at 40 columns is its 80-column value less 20.
  int leavingColumn, nameColumn, summaryColumn;
};

TEST(SummaryExit, TheSummaryShowsTheScoreAtBothWidths) {
  const Width widths[] = {{"80 columns", monoHandover(), 25, 35, 27}, {"40 columns", colourHandover(), 5, 15, 7}};
  for (const Width& w : widths) {
    for (const ScoreCase& c : SCORE_CASES) {
      SCOPED_TRACE(std::string(w.name) + ", " + c.name);
      PresenterMachine m("", w.handover);
      // The lesson asks for width 40 in both rounds, so the 80-column round shows that the
      // hand-over record decides the width here.
      m.prepare("width 40\n" + std::string(ONE_FRAME));
      Presenter& p = m.startedUp();
      // Must follow startedUp(), which builds a new Presenter; the counters live in that object.
      for (const auto& [counter, value] : c.counters) p.stats.counters[counter] = static_cast<std::int16_t>(value);
      // With no keys scripted, the routine stops at its prompt and leaves the screen to be read.
      ASSERT_TRUE(m.call("", [&] { leaveLesson(p); }).waitingForKey);
      EXPECT_EQ(m.screen().width, w.handover.screenColumns);
      EXPECT_EQ(m.columnOf(3, "You are now leaving the lesson"), w.leavingColumn);
      EXPECT_EQ(m.from(5, w.nameColumn), "ABC");
      EXPECT_EQ(m.from(9, w.summaryColumn), "Summary of The Lesson");
      EXPECT_EQ(m.from(12, w.summaryColumn), c.correct);
      EXPECT_EQ(m.from(14, w.summaryColumn), c.questions);
      EXPECT_EQ(m.from(16, w.summaryColumn), c.score);
      EXPECT_EQ(m.from(24, w.summaryColumn), "Press " + std::string(ENTER_PICTURE) + " to continue.");
      // Six columns on, past "Press ", is the first character of the Enter picture.
      EXPECT_EQ(m.attribute(24, w.summaryColumn + 6), BRIGHT);
      for (int row : {1, 2, 4, 6, 7, 8, 10, 11, 13, 15, 17, 25}) EXPECT_EQ(m.row(row), "") << "row " << row;
    }
  }
}

TEST(SummaryExit, OptionTenStartingWithALowerCaseXLeavesOutTheSummary) {
  // Only a lower-case x as the very first character counts; a capital or a leading blank keeps the
  // summary.
  const std::pair<const char*, bool> cases[] = {{"xno summary", false}, {"Xsummary", true}, {" x", true}, {"", true}};
  for (const auto& [option, shown] : cases) {
    SCOPED_TRACE(option);
    PresenterMachine m;
    m.prepare(std::string("options\n10||") + option + "\ngen\n" + std::string(ONE_FRAME));
    ASSERT_TRUE(m.run("{Enter}").waitingForKey);
    EXPECT_EQ(m.from(3, 25), "You are now leaving the lesson");
    EXPECT_EQ(m.from(9, 27), shown ? "Summary of The Lesson" : "");
    EXPECT_EQ(m.from(16, 27).empty(), !shown);
    // The prompt keeps its place whether or not the summary is shown.
    EXPECT_EQ(m.columnOf(24, "Press "), 27);
  }
}

TEST(SummaryExit, EnterStartsTheFrontEndWithRunStateThree) {
  PresenterMachine m;
  m.prepare(ONE_FRAME);
  // The first Enter leaves the only frame, the second the summary.
  const Ending ending = m.run("{Enter}{Enter}");
  ASSERT_TRUE(ending.started) << m.screenText();
  EXPECT_EQ(ending.started->filename(), "KSMENU.EXE");
  EXPECT_EQ(ending.started->parent_path(), m.drive('A'));
  EXPECT_EQ(m.runState(), 3);
  // Only Enter leaves the summary.
  PresenterMachine waiting;
  waiting.prepare(ONE_FRAME);
  ASSERT_TRUE(waiting.run("{Enter}x{Esc}").waitingForKey);
  // One beep each for x and Esc; the Enter before them adds none.
  EXPECT_EQ(waiting.beeps(), 2);
}

TEST(SummaryExit, OnOneDriveTheProgramDisketteIsAskedForFirst) {
  HandoverRecord oneDrive = monoHandover();
  oneDrive.driveCount = 1;
  PresenterMachine m("", oneDrive);
  m.prepare(ONE_FRAME);
  // Enter at the swap prompt of start-up, at the frame, at the summary.
  ASSERT_TRUE(m.run("{Enter}{Enter}{Enter}").waitingForKey);
  EXPECT_EQ(m.from(3, 22), "Please remove your Course Diskette");
  EXPECT_EQ(m.from(4, 22), "from the drive, and insert your");
  EXPECT_EQ(m.from(5, 22), "Kestrune Diskette.");
  EXPECT_EQ(m.from(20, 22), "Press " + std::string(ENTER_PICTURE) + " to continue.");
  PresenterMachine swapped("", oneDrive);
  swapped.prepare(ONE_FRAME);
  // The fourth Enter answers the diskette prompt, and only then does the front end start.
  EXPECT_TRUE(swapped.run("{Enter}{Enter}{Enter}{Enter}").started);
}

}  // namespace
}  // namespace ks::test
