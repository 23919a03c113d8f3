// The Preparer as the instructor uses it: the sources with their states, a preparation with
// its findings paged on the screen, the lesson written, and the way back to the main menu.
#include <gtest/gtest.h>

#include "instructor/preparer/preparer.h"
#include "tests/instructor/support/instructor_machine.h"
#include "lesson/lesson_compiler.h"

namespace ks {
namespace {

using test::readFile;
using test::writeFile;

// Runs the whole Preparer against scripted keys, with sources on drive A and lessons on drive B,
// and checks both the screen and the lesson files left behind. Each call of open starts the
// program anew and answers the drive questions before the test's own keys. The drives keep their
// files between calls in one test, so a later run sees what an earlier one wrote. When the keys
// run out, the last screen stays to be read.
constexpr const char* INTRO = "frame text\n 1|Welcome\neof\n";
constexpr const char* QUIZ = "frame text\n 1|Quiz\n25|nowhere\ngen\nframe question\n 1|Q?\neof\n";

// INTRO already has a lesson compiled from the same text, so it lists as up to date, while QUIZ
// has none and lists as new.
struct PreparerScene : test::InstructorMachine {
  PreparerScene() {
    writeFile(machine.drive('A') / "INTRO.LES", INTRO);
    writeFile(machine.drive('A') / "QUIZ.LES", QUIZ);
    lesson::compileToDrive(INTRO, machine.drive('B'), "INTRO");
  }
  // Sources on A, lessons on B (Enter), then the keys.
  test::Ending open(std::string_view keys) { return run(runPreparer, "A{Enter}" + std::string(keys)); }
};

TEST(Preparer, ListsTheSourcesWithTheirState) {
  PreparerScene s;
  s.open("");
  EXPECT_EQ(s.row(1), "Preparer: sources on A:, lessons on B:");
  // The first column marks the chosen source, which is the top one at the start.
  EXPECT_EQ(s.row(5).substr(0, 28), "\x10 INTRO.LES     up to date  ");
  EXPECT_EQ(s.row(6).substr(0, 28), "  QUIZ.LES      new         ");
  EXPECT_EQ(s.row(25), "F1Prepare F2All F3Drives F4Anyway F10Quit");
}

// A branch to a label the index lacks is an error: the old lesson stays, unless F4 prepares the
// source all the same.
TEST(Preparer, PreparesTheChosenSourceAndShowsWhatTheCheckFound) {
  PreparerScene s;
  // Down moves from INTRO to QUIZ, and Enter prepares it.
  s.open("{Down}{Enter}");
  EXPECT_EQ(s.row(4), "  QUIZ.LES: not prepared, the check found 1 error and 1 warning; B:QUIZ.CBT is");
  EXPECT_EQ(s.row(5), "    as it was:");
  EXPECT_EQ(s.row(6), "    line 3: error: The text frame branches to \"nowhere\", a label the index");
  EXPECT_EQ(s.row(8), "    line 5: The question frame has no right answer.");
  EXPECT_EQ(s.row(9), "    F4 prepares the source all the same.");
  // There was no lesson before, so "as it was" means that there is still none.
  EXPECT_FALSE(std::filesystem::exists(s.b("QUIZ.CBT")));

  s.open("{Down}{F4}");
  EXPECT_EQ(s.row(4), "  QUIZ.LES: prepared as B:QUIZ.CBT, 2 frames, 2 findings:");
  EXPECT_EQ(s.row(5), "    line 3: error: The text frame branches to \"nowhere\", a label the index");
  const lesson::CompiledLesson made = lesson::compile(QUIZ);
  // A forced preparation writes the same bytes as compiling the source directly.
  EXPECT_EQ(readFile(s.b("QUIZ.CBT")), std::string(made.lesson.begin(), made.lesson.end()));
  // The first Enter is refused again, so the lesson F4 wrote stays, and the second goes back to
  // the list. QUIZ counts as up to date despite its findings.
  s.open("{Down}{Enter}{Enter}");
  EXPECT_EQ(s.row(6).substr(0, 28), "\x10 QUIZ.LES      up to date  ");
}

TEST(Preparer, PreparesTheSourcesChosenWithSpace) {
  PreparerScene s;
  writeFile(s.machine.drive('A') / "THIRD.LES", INTRO);
  // The blanks in the script are presses of Space. Each puts a star in the second column, beside
  // the mark of the chosen line.
  s.open("{Down} {Down} ");
  EXPECT_EQ(s.row(6).substr(0, 10), " *QUIZ.LES");
  EXPECT_EQ(s.row(7).substr(0, 11), "\x10*THIRD.LES");
  // With sources starred, F1 prepares those and leaves INTRO alone. The refusal of QUIZ does not
  // keep THIRD from being prepared.
  s.open("{Down} {Down} {F1}");
  EXPECT_EQ(s.row(4).substr(0, 32), "  QUIZ.LES: not prepared, the ch");
  EXPECT_TRUE(s.shows("THIRD.LES: prepared as B:THIRD.CBT")) << s.screen();
  EXPECT_FALSE(s.shows("INTRO.LES: prepared"));
}

TEST(Preparer, AMistakeInASourceIsShownWithItsLineAndWritesNothing) {
  PreparerScene s;
  writeFile(s.machine.drive('A') / "INTRO.LES", "frame text\n 1|Welcome\nframe sideways\n 1|x\n 0x|y\neof\n");
  writeFile(s.machine.drive('A') / "ZEND.LES", INTRO);
  const std::string before = readFile(s.b("INTRO.CBT"));
  s.open("");
  EXPECT_EQ(s.row(5).substr(0, 28), "\x10 INTRO.LES     error       ");
  EXPECT_EQ(s.row(23).substr(0, 8), "line 3: ");
  // F2 takes all the sources. ZEND comes after the faulty INTRO, and its lesson shows that the run
  // went on.
  s.open("{F2}");
  EXPECT_EQ(s.row(4), "  INTRO.LES: not prepared, 2 mistakes in the source; B:INTRO.CBT is as it was:") << s.screen();
  EXPECT_EQ(s.row(5).substr(0, 30), "    line 3: unknown frame kind") << s.screen();
  EXPECT_EQ(s.row(6).substr(0, 34), "    line 5: the number must be a w") << s.screen();
  EXPECT_EQ(readFile(s.b("INTRO.CBT")), before);
  EXPECT_TRUE(std::filesystem::exists(s.b("ZEND.CBT")));
}

TEST(Preparer, AWriteProtectedCourseDriveKeepsTheOldLesson) {
  PreparerScene s;
  // The new text is valid but differs from the lesson on B, so only the failed write can keep the
  // old bytes.
  writeFile(s.machine.drive('A') / "INTRO.LES", "frame text\n 1|Welcome back\neof\n");
  const std::string before = readFile(s.b("INTRO.CBT"));
  s.machine.pc().dos.setWriteProtected('B', true);
  // Enter starts the preparation, and Esc gives up at the prompt that follows the failed write.
  s.open("{Enter}{Esc}");
  EXPECT_EQ(s.row(4), "  INTRO.LES: not prepared; B:INTRO.CBT is as it was.") << s.screen();
  EXPECT_EQ(readFile(s.b("INTRO.CBT")), before);
}

}  // namespace
}  // namespace ks
