// The registration check of a chosen lesson: the record file the lesson names, the student
// number typed, the lookup with its three outcomes, and a lesson file gone missing.
#include <gtest/gtest.h>

#include <string>

#include "tests/frontend/support/course_drive.h"

namespace ks::test {
namespace {

// Title screen, list, confirmation: then the registration screen.
constexpr std::string_view TO_REGISTRATION = "{Enter}{Enter}{Enter}";

// Lesson ABC of a course whose record file CLASS1 lists students 1001, 1002 and 1003.
struct RegisteredCourse : CourseScene {
  // The base scene has already put the presenter on A and set run state 3, so a run starts at the
  // title screen. The name given to the lesson must match the file written below.
  RegisteredCourse() {
    putLesson(m.machine(), 'B', "ABC", registeredLesson("CLASS1"));
    // Record 1 holds the count, so the students stand in records 2, 3 and 4.
    putRecordFile(drive('B') / "CLASS1", 3, {1001, 1002, 1003});
  }
  // Adds no Enter after the typed text: a caller who wants the entry taken must write {Enter}
  // itself.
  Ending enter(std::string_view typed) { return run(std::string(TO_REGISTRATION) + std::string(typed)); }
};

TEST(RegistrationCheck, AsksForTheStudentNumberBehindTheQuestion) {
  RegisteredCourse course;
  // Without {Enter} the keys run out in the middle of the entry, so the screen is examined with
  // the number still open.
  ASSERT_TRUE(course.enter("10").waitingForKey);
  const FrontEndMachine& m = course.m;
  EXPECT_EQ(m.row(1), "");
  EXPECT_EQ(m.row(2), at(22, "You must be registered to take this")) << m.screenText();
  EXPECT_EQ(m.row(3), at(22, "lesson, so please enter your"));
  EXPECT_EQ(m.row(4), at(22, "student number: 10"));
  const AdapterScreen& screen = m.machine().screen(Adapter::Mono);
  EXPECT_TRUE(screen.cursorVisible);
  EXPECT_EQ(screen.cursorRow, 4);
  // The prompt starts at column 22 and its last line is 16 characters long with the space, so the
  // digits stand in columns 38 and 39 and the cursor waits at 40.
  EXPECT_EQ(screen.cursorColumn, 40);
}

// The entry is compared as a number, not as text: 1003.0 and 1.003E3 both find student 1003.
// Backspace takes back one character, while Esc drops what was typed so far, so 99{Esc}1002 is
// looked up as 1002.
TEST(RegistrationCheck, TheNumberTypedFindsTheStudentsRecord) {
  struct Case {
    std::string_view typed;
    int record;
  } cases[] = {
      {"1003", 4}, {"1003.0", 4}, {"1001", 2}, {" 1002 ", 3}, {"1.003E3", 4},
      {"1004{Bksp}3", 4}, {"99{Esc}1002", 3}, {"+1001", 2},
  };
  for (const Case& c : cases) {
    RegisteredCourse course;
    const Ending ending = course.enter(std::string(c.typed) + "{Enter}");
    ASSERT_TRUE(ending.started) << c.typed << "\n" << course.m.screenText();
    const HandoverRecord handover = course.handover();
    EXPECT_EQ(handover.registrationRequired, 1) << c.typed;
    EXPECT_EQ(handover.recordFileName, "B:CLASS1") << c.typed;
    EXPECT_EQ(handover.studentRecordNumber, c.record) << c.typed;
    // Students are numbered from 1001 and records from 2, so record 4 must give 1000 + 4 - 1 =
    // 1003, however the number was spelled.
    EXPECT_EQ(handover.studentNumber, 1000 + c.record - 1) << c.typed;
  }
}

TEST(RegistrationCheck, AnEntryThatIsNoNumberIsAskedAgain) {
  // A space inside the number is refused here, though spaces around it are accepted in the test
  // above. Enter alone counts as no number too.
  for (std::string_view typed : {"abc", "", "12x", "1,003", "1 003", "-", "1e", "."}) {
    RegisteredCourse course;
    ASSERT_TRUE(course.enter(std::string(typed) + "{Enter}").waitingForKey) << typed;
    // The entry stood on row 4, so the complaint takes row 5 and the new entry opens on row 6,
    // without the question being printed again.
    EXPECT_EQ(course.m.row(5), "?Redo from start") << typed << "\n" << course.m.screenText();
    EXPECT_EQ(course.m.row(6), "") << typed;
    EXPECT_EQ(course.m.pc().console.cursorRow(), 6) << typed;
    EXPECT_EQ(course.m.pc().console.cursorColumn(), 2) << typed;
  }
  // The second entry is made in the same run, which shows that a refused one leaves the lookup
  // usable.
  RegisteredCourse course;
  ASSERT_TRUE(course.enter("abc{Enter}1003{Enter}").started);
  EXPECT_EQ(course.handover().studentRecordNumber, 4);
}

TEST(RegistrationCheck, AStudentNotListedIsTurnedAwayToTheTitleScreen) {
  RegisteredCourse course;
  ASSERT_TRUE(course.enter("1004{Enter}").waitingForKey);
  const FrontEndMachine& m = course.m;
  EXPECT_EQ(m.row(12), at(22, "Sorry... You are not registered for")) << m.screenText();
  EXPECT_EQ(m.row(13), at(22, "this lesson.  See your instructor."));
  EXPECT_EQ(m.row(23), at(22, "Press " + std::string(ENTER) + " to continue"));
  RegisteredCourse back;
  // The x is no answer to this screen and costs the one beep; the Enter after it leads back to the
  // title screen.
  ASSERT_TRUE(back.enter("1004{Enter}x{Enter}").waitingForKey);
  EXPECT_EQ(back.m.beeps(), 1);
  EXPECT_NE(back.m.columnOf(10, TITLE_SCREEN), 0) << back.m.screenText();
  // A student turned away must leave no hand-over behind for a presenter to pick up.
  EXPECT_FALSE(std::filesystem::exists(back.drive('A') / "VARS2"));
}

TEST(RegistrationCheck, TheCountInRecordOneBoundsTheSearch) {
  struct Case {
    // A double, because the header can hold a fraction: 2.6 counts as 3, so the search still
    // reaches record 4.
    double count;
    std::string_view typed;
    bool found;
  } cases[] = {
      {0, "1001", false},
      {2, "1003", false},  // the third student lies beyond the count
      {2.6, "1003", true},  // the nearest whole number
      {10, "0", false},  // records past the end of the file hold nobody
  };
  for (const Case& c : cases) {
    RegisteredCourse course;
    // Replaces the file the constructor wrote. The three students stay the same, so the count
    // alone decides: with 2, the search ends at record 3 and misses 1003 in record 4.
    putRecordFile(course.drive('B') / "CLASS1", c.count, {1001, 1002, 1003});
    const Ending ending = course.enter(std::string(c.typed) + "{Enter}");
    // With a count of 10 the search runs past record 4, the last one in the file. Typing 0 checks
    // that what lies beyond is not taken for a student numbered 0.
    EXPECT_EQ(ending.started.has_value(), c.found) << c.count << " " << c.typed;
    if (!c.found) {
      EXPECT_EQ(course.m.row(12), at(22, "Sorry... You are not registered for")) << c.count;
    }
  }
}

TEST(RegistrationCheck, ARecordFileThatCannotBeReadStopsTheLesson) {
  RegisteredCourse course;
  // Student 1001 does stand in record 2, yet the count of 1e9 must lead to the error screen and
  // not to a match.
  putRecordFile(course.drive('B') / "CLASS1", 1e9, {1001});
  ASSERT_TRUE(course.enter("1001{Enter}").waitingForKey);
  const FrontEndMachine& m = course.m;
  EXPECT_EQ(m.row(10), at(22, "Error while trying to read the")) << m.screenText();
  EXPECT_EQ(m.row(11), at(22, "student record..Cannot continue"));
  // The refusal for an unlisted student begins on row 12, so a blank row here tells the two
  // outcomes apart.
  EXPECT_EQ(m.row(12), "");
  EXPECT_EQ(m.row(23), at(22, "Press " + std::string(ENTER) + " to continue"));
}

TEST(RegistrationCheck, WithoutItsRecordFileTheCourseAsksNoQuestion) {
  struct Case {
    std::string_view source;
    // Whether CLASS1 is on the drive. The first case names a file that is absent; the other two
    // have the file but a lesson that names none. Either way the question is skipped.
    bool recordFile;
  } cases[] = {
      {"register CLASS1\nframe text\n 1|Hello\neof\n", false},
      {"frame text\n 1|Hello\neof\n", true},
      {"raw r=\nframe text\n 1|Hello\neof\n", true},
  };
  for (const Case& c : cases) {
    CourseScene course;
    putLesson(course.m.machine(), 'B', "ABC", c.source);
    if (c.recordFile) putRecordFile(course.drive('B') / "CLASS1", 1, {1001});
    ASSERT_TRUE(course.run(TO_REGISTRATION).started) << c.source << "\n" << course.m.screenText();
    EXPECT_EQ(course.handover().registrationRequired, 0) << c.source;
    EXPECT_EQ(course.handover().recordFileName, "") << c.source;
  }
}

TEST(RegistrationCheck, TheRecordFileNameEndsAtTheCommaOfTheFirstRecord) {
  CourseScene course;
  putLesson(course.m.machine(), 'B', "ABC", "raw r=CLASS1,more text\nframe text\n 1|Hello\neof\n");
  // The file is found only if the name is cut before the comma. Its single student is in record 2.
  putRecordFile(course.drive('B') / "CLASS1", 1, {77});
  ASSERT_TRUE(course.run(std::string(TO_REGISTRATION) + "77{Enter}").started) << course.m.screenText();
  EXPECT_EQ(course.handover().recordFileName, "B:CLASS1");
  EXPECT_EQ(course.handover().studentRecordNumber, 2);
}

TEST(RegistrationCheck, ALessonFileGoneMissingCanBePutBackOrGivenUp) {
  // Makes an action that deletes the lesson while the confirmation is on screen, after the list
  // has already offered it. Removing a file that is already gone does nothing, so repeated calls
  // are harmless. The action refers to the scene, which must outlive the run.
  const auto missingHands = [](CourseScene& course) {
    return [&course] {
      if (course.shows(8, "You have chosen")) std::filesystem::remove(course.drive('B') / "ABC.CBT");
    };
  };
  CourseScene course;
  putLesson(course.m.machine(), 'B', "ABC");
  ASSERT_TRUE(course.run("{Enter}{Enter}{Enter}b", missingHands(course)).waitingForKey);
  const FrontEndMachine& m = course.m;
  EXPECT_EQ(m.row(4), at(22, "I am having trouble finding the")) << m.screenText();
  // The name is padded to eight characters and followed by a space, hence six spaces after ABC.
  EXPECT_EQ(m.row(5), at(22, "ABC      lesson file."));
  EXPECT_EQ(m.row(9), at(22, "ABC      lesson file is in the"));
  EXPECT_EQ(m.row(10), at(22, "B drive, then press " + std::string(ENTER) + "."));
  EXPECT_EQ(m.row(12), "");
  EXPECT_EQ(m.row(13), at(22, "Or press `Esc' to quit."));
  EXPECT_EQ(m.beeps(), 1);  // no drive letter in the lesson form

  CourseScene givenUp;
  putLesson(givenUp.m.machine(), 'B', "ABC");
  ASSERT_TRUE(givenUp.run("{Enter}{Enter}{Enter}{Esc}", missingHands(givenUp)).waitingForKey);
  EXPECT_NE(givenUp.m.columnOf(10, TITLE_SCREEN), 0) << givenUp.m.screenText();

  // Put back, the lesson goes on; the next file prompt of the run speaks of the programs.
  CourseScene putBack;
  putLesson(putBack.m.machine(), 'B', "ABC");
  // With the presenter gone as well, a second file prompt follows in the same run once the lesson
  // is back.
  std::filesystem::remove(putBack.drive('A') / "KSPLAY.EXE");
  // Renames instead of deleting, so the lesson can be put back. The flag limits this to one time:
  // renaming a file that is no longer there would throw.
  const auto hands = [&putBack, removed = false]() mutable {
    if (!removed && putBack.shows(8, "You have chosen")) {
      std::filesystem::rename(putBack.drive('B') / "ABC.CBT", putBack.drive('B') / "ABC.OLD");
      removed = true;
    }
    // The prompt may still be on screen after the file is back, so the old name is checked before
    // renaming.
    if (putBack.shows(5, "lesson file.") && std::filesystem::exists(putBack.drive('B') / "ABC.OLD"))
      std::filesystem::rename(putBack.drive('B') / "ABC.OLD", putBack.drive('B') / "ABC.CBT");
  };
  ASSERT_TRUE(putBack.run("{Enter}{Enter}{Enter}{Enter}", hands).waitingForKey);
  EXPECT_EQ(putBack.m.row(5), at(22, "Kestrune programs.")) << putBack.m.screenText();
  EXPECT_EQ(putBack.m.row(10), at(22, "default drive, then press " + std::string(ENTER) + "."));
}

}  // namespace
}  // namespace ks::test
