// No lessons on the drive, the prompt for another diskette or drive, and the one-drive machine.
#include <gtest/gtest.h>

#include <string>

#include "tests/frontend/support/course_drive.h"
#include "tests/frontend/support/front_end_machine.h"

namespace ks::test {
namespace {

// Checks from row 8 down and leaves the rows above to the caller, because the same prompt follows
// both the no-lessons message and Esc on the list.
void expectDrivePrompt(const FrontEndMachine& m, std::string_view drive) {
  EXPECT_EQ(m.row(8), at(24, "Insert the lesson you want to")) << m.screenText();
  EXPECT_EQ(m.row(9), at(24, "take in drive " + std::string(drive) + ", and"));
  EXPECT_EQ(m.row(10), at(24, "press " + std::string(ENTER) + " to continue."));
  EXPECT_EQ(m.row(13), at(24, "Or press A-Z for a different drive."));
  EXPECT_EQ(m.row(15), at(24, "Or press `Esc' to quit."));
  // The bright text starts at the Enter picture, column 24 + 6 = 30, and in row 13 at the A of
  // A-Z, column 24 + 9 = 33.
  EXPECT_EQ(m.attribute(10, 30), makeAttribute(15, 0));
  EXPECT_EQ(m.attribute(13, 33), makeAttribute(15, 0));
}

// The message in row 5 and the prompt in row 9 must name the same drive, so one letter serves for
// both.
void expectNoLessons(const FrontEndMachine& m, std::string_view drive) {
  EXPECT_EQ(m.row(4), at(24, "Sorry...No lessons are available")) << m.screenText();
  EXPECT_EQ(m.row(5), at(24, "in the " + std::string(drive) + " drive."));
  EXPECT_EQ(m.row(6), "");
  expectDrivePrompt(m, drive);
}

TEST(ChooserDrive, AnEmptyOrMissingDiskTellsThatThereAreNoLessons) {
  // No lesson on B, or B not ready at all.
  for (std::string_view conf : {"", "drive.B = /nonexistent/kestrune-drive\n"}) {
    FrontEndMachine m(conf);
    m.setRunState(3);
    ASSERT_TRUE(m.run("{Enter}").waitingForKey);
    expectNoLessons(m, "B");
  }
  // Only the lessons' extension counts.
  FrontEndMachine other;
  writeFile(other.machine().drive('B') / "NOTES.TXT", "x");
  putLesson(other.machine(), 'B', "ABC");
  // The renamed file keeps its contents and base name, so the extension alone decides that it is
  // no lesson.
  std::filesystem::rename(other.machine().drive('B') / "ABC.CBT", other.machine().drive('B') / "ABC.CBX");
  other.setRunState(3);
  ASSERT_TRUE(other.run("{Enter}").waitingForKey);
  expectNoLessons(other, "B");
}

// The letter acts at once, without Enter: the first key leaves the title screen, B has no lessons,
// and "a" starts the search on A. Lower case is taken and shown as a capital.
TEST(ChooserDrive, ALetterAtThePromptLooksOnThatDrive) {
  FrontEndMachine m;
  putLesson(m.machine(), 'A', "ONA");
  m.setRunState(3);
  ASSERT_TRUE(m.run("{Enter}a").waitingForKey);
  EXPECT_EQ(m.row(11), at(22, "These lessons are on drive A:")) << m.screenText();
  EXPECT_EQ(m.row(13), at(24, "\x10ONA"));
  // And a drive with no folder is a drive with no lessons, named as the student typed it.
  FrontEndMachine none;
  none.setRunState(3);
  ASSERT_TRUE(none.run("{Enter}q").waitingForKey);
  expectNoLessons(none, "Q");
}

TEST(ChooserDrive, OnlyLettersChangeTheDriveAndEscGoesBackToTheTitle) {
  FrontEndMachine m;
  m.setRunState(3);
  // In ASCII [ comes right after Z and { right after z, so both test the upper end of a letter
  // range; {{} types a single {. With the 1 that makes three refused keys and three beeps.
  ASSERT_TRUE(m.run("{Enter}[{{}1").waitingForKey);
  EXPECT_EQ(m.beeps(), 3);
  expectNoLessons(m, "B");
  FrontEndMachine esc;
  esc.setRunState(3);
  ASSERT_TRUE(esc.run("{Enter}{Esc}").waitingForKey);
  EXPECT_NE(esc.columnOf(10, TITLE_SCREEN), 0) << esc.screenText();
}

TEST(ChooserDrive, EnterAtThePromptLooksAgainAndFindsTheNewDiskette) {
  FrontEndMachine m;
  m.setRunState(3);
  // The lesson goes on B only when "Sorry" stands in row 4, after the first search has failed. Put
  // there earlier, it would be found by the first Enter and the prompt would not be tested.
  ActingKeyboard hands(m.pc().keyboard, [&] {
    // The student puts the course diskette in while the prompt waits.
    if (m.row(4).find("Sorry") != std::string::npos) putLesson(m.machine(), 'B', "LATE");
  });
  Pc pc = withKeyboard(m.pc(), hands);
  FrontEnd frontEnd(pc);
  // The lambda ignores the front end it is handed and runs on pc, the copy of the machine whose
  // keyboard is hands.
  ASSERT_TRUE(m.call(frontEnd, "{Enter}{Enter}", [&](FrontEnd&) { runFrontEnd(pc); }).waitingForKey);
  EXPECT_EQ(m.row(13), at(24, "\x10LATE")) << m.screenText();
}

TEST(ChooserDrive, EscOnTheListClearsTheScreenForThePrompt) {
  FrontEndMachine m;
  putLesson(m.machine(), 'B', "ABC");
  m.setRunState(3);
  ASSERT_TRUE(m.run("{Enter}{Esc}").waitingForKey);
  // These rows held the instructions and the heading of the list. Row 4 also shows that no "Sorry"
  // is written here, since the drive did have a lesson.
  for (const int row : {2, 4, 11}) EXPECT_EQ(m.row(row), "") << row << "\n" << m.screenText();
  expectDrivePrompt(m, "B");
  // Naming drive C there, which has no lessons.
  FrontEndMachine c;
  putLesson(c.machine(), 'B', "ABC");
  c.setRunState(3);
  ASSERT_TRUE(c.run("{Enter}{Esc}c").waitingForKey);
  expectNoLessons(c, "C");
}

TEST(ChooserDrive, OneDriveMachineAsksForTheCourseDisketteAndLooksOnA) {
  FrontEndMachine m("diskette_drives = 1\n");
  putLesson(m.machine(), 'A', "ONA");
  // The lesson on B makes a wrong search visible: the list would then show ONB.
  putLesson(m.machine(), 'B', "ONB");
  m.setRunState(3);
  ASSERT_TRUE(m.run("{Enter}").waitingForKey);
  EXPECT_EQ(m.row(5), at(27, "Kestrune diskette")) << m.screenText();
  EXPECT_EQ(m.row(17), at(27, "Course diskette"));
  FrontEndMachine swapped("diskette_drives = 1\n");
  putLesson(swapped.machine(), 'A', "ONA");
  putLesson(swapped.machine(), 'B', "ONB");
  swapped.setRunState(3);
  // The x is refused with one beep and the diskette screen keeps waiting; the next Enter goes on
  // to the list.
  ASSERT_TRUE(swapped.run("{Enter}x{Enter}").waitingForKey);
  EXPECT_EQ(swapped.beeps(), 1);
  EXPECT_EQ(swapped.row(11), at(22, "These lessons are on drive A:")) << swapped.screenText();
  EXPECT_EQ(swapped.row(13), at(24, "\x10ONA"));
}

}  // namespace
}  // namespace ks::test
