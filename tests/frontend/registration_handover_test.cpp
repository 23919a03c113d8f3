// The hand-over to the presenter: the waiting message, the presenter's program file, VARS and
// vars2 as the presenter reads them, the start of KSPLAY, and the prompts on the way.
#include <gtest/gtest.h>

#include <string>

#include "tests/frontend/support/course_drive.h"

namespace ks::test {
namespace {

// Title screen, list, confirmation, and on to the presenter.
constexpr std::string_view TAKE_LESSON = "{Enter}{Enter}{Enter}";
constexpr std::string_view WRITE_PROTECTED = "Diskette is write-protected.";

// The lesson names no record file, so the three Enters of TAKE_LESSON reach the presenter without
// a registration question.
struct AbcCourse : CourseScene {
  explicit AbcCourse(std::string_view machineConf = "") : CourseScene(machineConf) { putLesson(m.machine(), 'B', "ABC"); }
};

TEST(RegistrationHandover, Vars2ForLessonAbcOnDriveBAndThePresenterStarted) {
  AbcCourse course;
  const Ending ending = course.run(TAKE_LESSON);
  ASSERT_TRUE(ending.started) << course.m.screenText();
  EXPECT_EQ(*ending.started, course.drive('A') / "KSPLAY.EXE");
  EXPECT_EQ(course.handoverBytes(), "\"B:ABC     .CBT\",\"\",0,0,7,0,0,80,0,2,1,1,44,28,22,1,3\r\n\x1a");
  EXPECT_EQ(course.m.vars(), MONO_VARS);
  // The scene began with run state 3, which enters at the title screen. The hand-over leaves 2,
  // with which the next start enters at the main menu.
  EXPECT_EQ(course.m.runState(), 2);
  // The lesson path still names the file.
  EXPECT_TRUE(course.m.pc().dos.exists(course.handover().lessonPath));
  const FrontEndMachine& m = course.m;
  EXPECT_EQ(m.row(10), at(22, "Please wait one moment while I read"));
  EXPECT_EQ(m.row(11), at(22, "the program and ABC"));
  // The text before the lesson name is 16 characters long from column 22, so ABC begins at column
  // 38. The name is bright, and the space before it keeps the normal colour.
  EXPECT_EQ(m.attribute(11, 38), makeAttribute(15, 0));
  EXPECT_EQ(m.attribute(11, 37), makeAttribute(7, 0));
}

TEST(RegistrationHandover, OnTheColourDisplayTheListAndVars2Are40ColumnsWide) {
  // The fifth to seventh values are the colours 2, 0 and 5, and the eighth is the message column
  // 3. All four come back in vars2 below.
  CourseScene course("", "2,2,45,27,2,0,5,3,1\r\n\x1a");
  course.m.setEquipmentDisplay(COLOUR_IN_USE);
  for (const std::string_view name : {"ALPHA", "BETA", "GAMMA", "DELTA"}) putLesson(course.m.machine(), 'B', name);
  ASSERT_TRUE(course.run("{Enter}").waitingForKey);
  const FrontEndMachine& m = course.m;
  EXPECT_EQ(course.m.pc().console.width(), 40);
  EXPECT_EQ(m.row(2), at(3, "To choose a lesson, use the arrows")) << m.screenText();
  EXPECT_EQ(m.row(11), at(3, "These lessons are on drive B:"));
  // The literal is split because a hex escape takes in all hex digits that follow, and the A of
  // ALPHA is one. The marker stands in column 5, one before the name.
  EXPECT_EQ(m.row(13), at(5, "\x10" "ALPHA      BETA       DELTA"));
  // Three names fill a row, so the fourth in alphabetical order starts the next, although DELTA
  // was written last.
  EXPECT_EQ(m.row(14), at(6, "GAMMA"));
  // The highlight is the text colour plus 8: 2 becomes 10.
  EXPECT_EQ(m.attribute(13, 5), makeAttribute(10, 0));

  CourseScene taken("", "2,2,45,27,2,0,5,3,1\r\n\x1a");
  taken.m.setEquipmentDisplay(COLOUR_IN_USE);
  putLesson(taken.m.machine(), 'B', "ABC");
  ASSERT_TRUE(taken.run(TAKE_LESSON).started) << taken.m.screenText();
  // After the colours 2,0,5 comes the width 40, where the monochrome display hands over 80.
  EXPECT_EQ(taken.handoverBytes(), "\"B:ABC     .CBT\",\"\",0,0,2,0,5,40,0,2,1,2,45,27,3,2,3\r\n\x1a");
  EXPECT_EQ(taken.m.from(10, 3), "Please wait one moment while I read");
}

TEST(RegistrationHandover, Vars2OfARegisteredStudentAndTheMusicSwitch) {
  CourseScene course;
  putLesson(course.m.machine(), 'B', "ABC", registeredLesson("CLASS1"));
  putRecordFile(course.drive('B') / "CLASS1", 3, {1001, 1002, 1003});
  // F4 is pressed on the title screen, before the lesson is taken, so the changed switch must
  // reach both files.
  ASSERT_TRUE(course.run("{F4}" + std::string(TAKE_LESSON) + "1003{Enter}").started) << course.m.screenText();
  // The 1 after the width 80 says that registration was required, the 2 is the drive count, and
  // the 0 after it is the music switched off.
  EXPECT_EQ(course.handoverBytes(), "\"B:ABC     .CBT\",\"B:CLASS1\",4,1003,7,0,0,80,1,2,0,1,44,28,22,1,3\r\n\x1a");
  // The music switch is the last value of VARS, so the change outlasts this run.
  EXPECT_EQ(course.m.vars(), "1,1,44,28,7,0,0,22,0\r\n\x1a");
}

TEST(RegistrationHandover, APresenterFoundOnAnotherDriveTakesTheProgramFilesThere) {
  AbcCourse course;
  std::filesystem::rename(course.drive('A') / "KSPLAY.EXE", course.drive('B') / "KSPLAY.EXE");
  ASSERT_TRUE(course.run(TAKE_LESSON).waitingForKey);
  const FrontEndMachine& m = course.m;
  EXPECT_EQ(m.row(5), at(22, "Kestrune program.")) << m.screenText();
  EXPECT_EQ(m.row(10), at(22, "default drive, then press " + std::string(ENTER) + "."));

  AbcCourse moved;
  std::filesystem::rename(moved.drive('A') / "KSPLAY.EXE", moved.drive('B') / "KSPLAY.EXE");
  // The letter alone answers the prompt, with no Enter after it.
  const Ending ending = moved.run(std::string(TAKE_LESSON) + "b");
  ASSERT_TRUE(ending.started) << moved.m.screenText();
  EXPECT_EQ(*ending.started, moved.drive('B') / "KSPLAY.EXE");
  // VARS and vars2 follow the presenter to B, and A gets no vars2. The lesson path keeps its own
  // drive letter.
  EXPECT_EQ(readFile(moved.drive('B') / "VARS"), MONO_VARS);
  EXPECT_EQ(moved.handoverBytes('B'), "\"B:ABC     .CBT\",\"\",0,0,7,0,0,80,0,2,1,1,44,28,22,1,3\r\n\x1a");
  EXPECT_FALSE(std::filesystem::exists(moved.drive('A') / "VARS2"));
}

TEST(RegistrationHandover, AWriteProtectedProgramDisketteIsWrittenOnceTheStickerIsOff) {
  AbcCourse course;
  Dos& dos = course.m.pc().dos;
  dos.setWriteProtected('A', true);
  // The action runs before each key, so the prompt is seen before the x, before the first Enter
  // and before the second. The third sighting is therefore the moment just ahead of the second
  // Enter.
  int promptsSeen = 0;
  const Ending ending = course.run(std::string(TAKE_LESSON) + "x{Enter}{Enter}", [&] {
    if (!course.shows(2, WRITE_PROTECTED)) return;
    // The first Enter finds the sticker still on; the student takes it off for the second.
    if (++promptsSeen == 3) dos.setWriteProtected('A', false);
  });
  ASSERT_TRUE(ending.started) << course.m.screenText();
  // The beep is for the x; an Enter that finds the sticker still on repeats the prompt silently.
  EXPECT_EQ(course.m.beeps(), 1);
  EXPECT_EQ(course.m.vars(), MONO_VARS);
  EXPECT_EQ(course.handoverBytes(), "\"B:ABC     .CBT\",\"\",0,0,7,0,0,80,0,2,1,1,44,28,22,1,3\r\n\x1a");

  AbcCourse shown;
  shown.m.pc().dos.setWriteProtected('A', true);
  ASSERT_TRUE(shown.run(TAKE_LESSON).waitingForKey);
  EXPECT_EQ(shown.m.row(2), at(22, WRITE_PROTECTED)) << shown.m.screenText();
  EXPECT_EQ(shown.m.row(4), at(22, "Remove write-protect sticker."));
  EXPECT_EQ(shown.m.row(22), at(22, "Press " + std::string(ENTER) + " to continue"));
  EXPECT_EQ(shown.m.row(23), at(22, "Or press `Esc' to quit."));
  // Esc there ends the program, the prompt left on the screen.
  AbcCourse quit;
  quit.m.pc().dos.setWriteProtected('A', true);
  EXPECT_EQ(quit.run(std::string(TAKE_LESSON) + "{Esc}").status, 0);
  // Run state 0 makes the next start begin at the opening screen.
  EXPECT_EQ(quit.m.runState(), 0);
  EXPECT_EQ(quit.m.row(2), at(22, WRITE_PROTECTED));
}

TEST(RegistrationHandover, Vars2ThatCannotBeWrittenOffersAnotherDriveAndItsStickerPrompt) {
  AbcCourse course;
  // Drive B needs a presenter of its own, or the b typed at the prompt would find no program
  // there.
  writeFile(course.drive('B') / "KSPLAY.EXE", "presenter");
  // Something that is no file stands where vars2 goes on A.
  std::filesystem::create_directory(course.drive('A') / "VARS2");
  Dos& dos = course.m.pc().dos;
  // The move to B then meets a second obstacle, so both prompts come up in one run.
  dos.setWriteProtected('B', true);
  std::string screens;
  const Ending ending = course.run(std::string(TAKE_LESSON) + "b{Enter}", [&] {
    if (course.shows(5, "Kestrune program.")) screens += "trouble ";
    if (course.shows(2, WRITE_PROTECTED)) {
      screens += "sticker ";
      dos.setWriteProtected('B', false);
    }
  });
  ASSERT_TRUE(ending.started) << course.m.screenText();
  // The exact text checks the order as well as the number of sightings: the drive prompt is seen
  // once, before the b, and the sticker prompt once, before the Enter.
  EXPECT_EQ(screens, "trouble sticker ");
  EXPECT_EQ(*ending.started, course.drive('B') / "KSPLAY.EXE");
  EXPECT_EQ(course.handoverBytes('B'), "\"B:ABC     .CBT\",\"\",0,0,7,0,0,80,0,2,1,1,44,28,22,1,3\r\n\x1a");
}

TEST(RegistrationHandover, OneDriveMachineSwapsBackToTheProgramDiskette) {
  CourseScene course("diskette_drives = 1\n");
  // With one drive, lesson and programs lie in the same folder for A, so the swap is a matter of
  // prompts and moves no files.
  putLesson(course.m.machine(), 'A', "ONA");
  // Course diskette in, list, confirmation: then the program diskette goes back in.
  const std::string toSwap = "{Enter}{Enter}{Enter}{Enter}";
  ASSERT_TRUE(course.run(toSwap).waitingForKey);
  EXPECT_EQ(course.m.row(5), at(27, "Course diskette")) << course.m.screenText();
  EXPECT_EQ(course.m.row(17), at(27, "Kestrune diskette"));
  CourseScene swapped("diskette_drives = 1\n");
  putLesson(swapped.m.machine(), 'A', "ONA");
  // The fifth Enter confirms that the program diskette is back.
  ASSERT_TRUE(swapped.run(toSwap + "{Enter}").started) << swapped.m.screenText();
  // The drive count after the registration flag is 1 here, where the two-drive scenes hand over 2.
  EXPECT_EQ(swapped.handoverBytes(), "\"A:ONA     .CBT\",\"\",0,0,7,0,0,80,0,1,1,1,44,28,22,1,3\r\n\x1a");
}

}  // namespace
}  // namespace ks::test
