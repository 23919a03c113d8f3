// Presenter start-up: the hand-over record, the display it names, the lesson and index checks
// with their prompts, and the way out of each.
#include <gtest/gtest.h>

#include "tests/presenter/support/presenter_machine.h"

namespace ks::test {
namespace {

// The width line goes in front of ONE_FRAME, so a test picks the lesson's record length. ONE_FRAME
// alone gives 80, as BuildsTheFileNamesFromTheLessonPathKeepingThePadding expects.
std::string lessonOfWidth(int width) { return "width " + std::to_string(width) + "\n" + std::string(ONE_FRAME); }

// One row of the display table: the hand-over record and the lesson width go in, and the fields
// after them are what the machine must show once the first frame is up.
struct DisplayCase {
  const char* name;
  HandoverRecord handover;
  int lessonWidth;
  Adapter adapter;
  int screenWidth;
  // 21 is a 40-byte lesson in the middle of an 80-column screen: (80 - 40) / 2 = 20 columns of
  // margin, and the text starts in the next one.
  int textColumn;  // where the frame's first line starts
  bool colourBurst;
  // 41 and 25 are expected where the picture is centred, also for the colour lesson that goes to
  // 80 columns; the mono rows and display 3 expect 0.
  std::uint8_t horizontalSync;  // CRT registers 2 and 7 afterwards
  std::uint8_t verticalSync;
};

// The record is taken by value, so the caller's own stays as it was. The change must take its
// argument by reference (auto&), or it would alter a copy and be lost.
HandoverRecord with(HandoverRecord record, auto change) {
  change(record);
  return record;
}

TEST(StartUp, SelectsTheDisplayTheHandOverRecordNames) {
  // The rows for 41 and 42 bytes hold the border between the two colour widths: a lesson of 41
  // still gets 40 columns, one of 42 gets 80. On mono the screen has 80 columns for either lesson
  // width.
  const DisplayCase cases[] = {
      {"mono, narrow lesson", monoHandover(), 40, Adapter::Mono, 80, 21, false, 0, 0},
      {"mono, wide lesson", monoHandover(), 80, Adapter::Mono, 80, 2, false, 0, 0},
      {"mono although 40 columns were chosen", with(monoHandover(), [](auto& r) { r.screenColumns = 40; }), 40,
       Adapter::Mono, 80, 21, false, 0, 0},
      {"colour, centred", colourHandover(), 40, Adapter::Colour, 40, 2, true, 41, 25},
      {"colour, 41 bytes stays at 40 columns", colourHandover(), 41, Adapter::Colour, 40, 2, true, 41, 25},
      {"colour, 42 bytes goes to 80 columns", colourHandover(), 42, Adapter::Colour, 80, 2, true, 41, 25},
      {"colour without colour burst", with(colourHandover(), [](auto& r) { r.colourBurst = 1; }), 40,
       Adapter::Colour, 40, 2, false, 41, 25},
      {"display 3: colour but not centred", with(colourHandover(), [](auto& r) { r.activeDisplay = 3; }), 40,
       Adapter::Colour, 40, 2, true, 0, 0},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(c.name);
    PresenterMachine m("", c.handover);
    m.prepare(lessonOfWidth(c.lessonWidth));
    // With no keys to take, the run stops at its first wait for one, so the checks below read a
    // finished screen.
    ASSERT_TRUE(m.run("").waitingForKey) << m.screenText();
    const std::uint8_t displayBits = c.adapter == Adapter::Mono ? MONO_IN_USE : COLOUR_40_IN_USE;
    // The mask 0x30 keeps bits 4 and 5 of the BIOS equipment word, the initial video mode; the
    // other bits describe other hardware and don't matter here. The 40-column value is expected
    // even for the lesson shown in 80 columns.
    EXPECT_EQ(m.pc().bios.equipment() & 0x30, displayBits);
    EXPECT_EQ(m.pc().console.activeAdapter(), c.adapter);
    EXPECT_EQ(m.screen().width, c.screenWidth);
    EXPECT_EQ(m.columnOf(1, "Hello"), c.textColumn);
    EXPECT_EQ(m.screen().colourBurst, c.colourBurst);
    EXPECT_EQ(m.pc().console.crtRegister(2), c.horizontalSync);
    EXPECT_EQ(m.pc().console.crtRegister(7), c.verticalSync);
    EXPECT_FALSE(m.screen().cursorVisible);
    EXPECT_FALSE(m.pc().console.keyLineOn());
  }
}

TEST(StartUp, ShowsTheFirstFrameInTheHandOverColours) {
  PresenterMachine m("", with(colourHandover(), [](auto& r) {
                       r.foregroundColour = 14;
                       r.backgroundColour = 1;
                       r.borderColour = 4;
                     }));
  m.prepare(lessonOfWidth(40));
  ASSERT_TRUE(m.run("").waitingForKey);
  EXPECT_EQ(m.attribute(1, 2), makeAttribute(14, 1));
  EXPECT_EQ(m.pc().console.border(), 4);
}

TEST(StartUp, ReadsAHandOverRecordWrittenOnTwoLines) {
  PresenterMachine m;
  m.prepare(lessonOfWidth(40));
  // Written after prepare, so this text is the record that start-up reads. The line end falls
  // between the two quoted names and the fifteen numbers, where a comma would stand on a single
  // line; the last number, 3, must still arrive as displaysInstalled.
  writeFile(m.pc().dos.resolve("A:vars2"), "\"B:ABC     .CBT\",\"A:STUDENTS\"\r\n1,0,7,0,0,80,0,2,1,1,44,28,22,1,3\r\n");
  Presenter& p = m.startedUp();
  EXPECT_EQ(p.handover.messageColumn, 22);
  EXPECT_EQ(p.handover.displaysInstalled, 3);
  EXPECT_EQ(p.screen.textMargin, 20);
  EXPECT_EQ(p.screen.brightForeground, 15);
}

// The base name is padded to eight characters ("ABC" and five spaces), and the padding must stay
// in the index name too. The files on the diskette have no padding, so start-up also shows that
// the padded names find them.
TEST(StartUp, BuildsTheFileNamesFromTheLessonPathKeepingThePadding) {
  PresenterMachine m("", with(monoHandover(), [](auto& r) { r.lessonPath = "B:ABC     .XYZ"; }));
  m.prepare(ONE_FRAME);
  // prepare writes the lesson as ABC.CBT; under that name the .XYZ path would lead to the
  // missing-lesson prompt instead of the names checked below.
  std::filesystem::rename(m.drive('B') / "ABC.CBT", m.drive('B') / "ABC.XYZ");
  Presenter& p = m.startedUp();
  EXPECT_EQ(p.names.lessonDrive, "B:");
  EXPECT_EQ(p.names.lessonFileName, "ABC     .XYZ");
  EXPECT_EQ(p.names.lessonBaseName, "ABC     ");
  EXPECT_EQ(p.names.indexFileName, "ABC     .ndx");
  EXPECT_EQ(p.names.recordFileName, "STUDENTS");
  EXPECT_EQ(p.index.lessonRecordLength, 80);
  EXPECT_EQ(p.screen.blankLine, std::string(79, ' '));
  EXPECT_EQ(p.loader.firstLoad, 1);
  EXPECT_EQ(p.loader.recordPointer, 0);
}

TEST(StartUp, MissingLessonOnTwoDrivesAsksForItByKindAndName) {
  PresenterMachine m;
  // With the program files in place start-up gets past its check for them, and the lesson is the
  // first thing missed.
  m.writeProgramFiles();
  ASSERT_TRUE(m.run("").waitingForKey);
  EXPECT_EQ(m.from(3, 22), "I am having trouble finding the");
  EXPECT_EQ(m.from(4, 22), "Lesson file for the lesson");
  EXPECT_EQ(m.attribute(4, 22), BRIGHT);
  // Only the kind of file is bright: "Lesson" fills columns 22 to 27, so column 28 is already
  // normal.
  EXPECT_EQ(m.attribute(4, 28), NORMAL);
  EXPECT_EQ(m.from(5, 32), "ABC");
  EXPECT_EQ(m.attribute(5, 32), BRIGHT);
  EXPECT_EQ(m.from(7, 22), "Please make sure that the lesson");
  EXPECT_EQ(m.from(8, 22), "is in drive B, then press " + std::string(ENTER_PICTURE) + " .");
  EXPECT_EQ(m.attribute(8, 34), BRIGHT);  // the drive letter
  EXPECT_EQ(m.attribute(8, 37), NORMAL);  // "then press"
  EXPECT_EQ(m.attribute(8, 48), BRIGHT);  // the Enter picture
  EXPECT_EQ(m.row(9), "");
  EXPECT_EQ(m.from(10, 22), "Or press A-Z for another drive.");
  EXPECT_EQ(m.from(11, 22), "Or press `Esc' to quit.");
  EXPECT_EQ(m.attribute(11, 31), BRIGHT);
}

TEST(StartUp, EnterAtTheLessonPromptChecksAgain) {
  PresenterMachine m;
  m.writeProgramFiles();
  // The lesson appears only as the first key comes, so the first look must fail and the one after
  // Enter must succeed.
  m.onKey(1, [&] { m.writeLesson(ONE_FRAME); });  // the student puts the diskette in, then presses Enter
  ASSERT_TRUE(m.run("{Enter}").waitingForKey);
  EXPECT_EQ(m.from(1, 2), "Hello");
}

TEST(StartUp, ALetterAtTheLessonPromptLooksOnThatDrive) {
  PresenterMachine m;
  m.writeProgramFiles();
  m.writeLesson(ONE_FRAME, 'A');
  ASSERT_TRUE(m.run("a").waitingForKey);
  EXPECT_EQ(m.from(1, 2), "Hello");
}

// The prompt takes over the letter, in upper case, even though the drive has no lesson to offer.
TEST(StartUp, ADriveThatIsNotThereAsksAgain) {
  PresenterMachine m;
  m.writeProgramFiles();
  ASSERT_TRUE(m.run("q").waitingForKey);
  EXPECT_EQ(m.from(8, 22), "is in drive Q, then press " + std::string(ENTER_PICTURE) + " .");
}

TEST(StartUp, EscAtTheLessonOrIndexPromptReturnsToTheFrontEnd) {
  for (bool lessonThere : {false, true}) {
    SCOPED_TRACE(lessonThere ? "index missing" : "lesson missing");
    PresenterMachine m;
    m.writeProgramFiles();
    if (lessonThere) {
      m.writeLesson(ONE_FRAME);
      std::filesystem::remove(m.drive('B') / "ABC.NDX");
    }
    // A value other than the expected 3, so that the check at the end can't pass on a state left
    // untouched.
    m.pc().bios.setRunState(2);
    ASSERT_TRUE(m.run("").waitingForKey);
    EXPECT_EQ(m.from(4, 22), lessonThere ? "Index file for the lesson" : "Lesson file for the lesson");
    const Ending ending = m.run("{Esc}");
    ASSERT_TRUE(ending.started);
    EXPECT_EQ(ending.started->filename(), "KSMENU.EXE");
    EXPECT_EQ(m.runState(), 3);
  }
}

// The swap is asked for although the lesson is there, so row 3 has no trouble message and row 10
// offers no other drive. The letter, Esc and F1 are each refused with a beep, which makes the
// three.
TEST(StartUp, OneDriveAsksToSwapDiskettesAndTakesOnlyEnter) {
  PresenterMachine m("", with(monoHandover(), [](auto& r) { r.driveCount = 1; }));
  m.prepare(lessonOfWidth(40));
  ASSERT_TRUE(m.run("a{Esc}{F1}").waitingForKey);
  EXPECT_EQ(m.row(3), "");
  EXPECT_EQ(m.from(5, 22), "Please remove the Kestrune");
  EXPECT_EQ(m.from(6, 22), "diskette from the drive, and insert");
  EXPECT_EQ(m.from(7, 22), "your Course Diskette,");
  EXPECT_EQ(m.from(8, 22), "then press " + std::string(ENTER_PICTURE) + " .");
  EXPECT_EQ(m.row(10), "");
  EXPECT_EQ(m.beeps(), 3);

  // A fresh machine with the same one-drive record, where Enter is the only key pressed.
  PresenterMachine swapped("", m.handover);
  swapped.prepare(lessonOfWidth(40));
  ASSERT_TRUE(swapped.run("{Enter}").waitingForKey);
  EXPECT_EQ(swapped.from(1, 21), "Hello");
}

// A drive count other than 1 or 2 in the hand-over record: the lesson runs, no diskettes are
// swapped, and a missing file is asked for by kind and name only, the keys from row 6, column 1.
TEST(StartUp, AnyOtherDriveCountRunsTheLessonAndAsksOnlyWhichFileIsMissing) {
  for (const int drives : {0, 3, -1}) {
    SCOPED_TRACE(drives);
    const HandoverRecord record = with(monoHandover(), [&](auto& r) { r.driveCount = drives; });
    PresenterMachine there("", record);
    there.prepare(lessonOfWidth(40));
    ASSERT_TRUE(there.run("").waitingForKey);
    EXPECT_EQ(there.from(1, 21), "Hello") << there.screenText();

    PresenterMachine missing("", record);
    missing.writeProgramFiles();
    ASSERT_TRUE(missing.run("").waitingForKey);
    EXPECT_EQ(missing.from(3, 22), "I am having trouble finding the");
    EXPECT_EQ(missing.from(4, 22), "Lesson file for the lesson");
    EXPECT_EQ(missing.from(5, 32), "ABC");
    // The sentence naming the drive is left out, so the lines below stand two rows higher than at
    // two drives: 8 and 9 instead of 10 and 11.
    EXPECT_EQ(missing.row(6), "then press " + std::string(ENTER_PICTURE) + " .");
    EXPECT_EQ(missing.row(7), "");
    EXPECT_EQ(missing.from(8, 22), "Or press A-Z for another drive.");
    EXPECT_EQ(missing.from(9, 22), "Or press `Esc' to quit.");
    const Ending ending = missing.run("{Esc}");
    ASSERT_TRUE(ending.started);
    EXPECT_EQ(ending.started->filename(), "KSMENU.EXE");
  }
}

// The lesson is missing as well, but the program files are asked for first. Esc here can't go back
// to the front end as it does at the lesson prompt: the program ends with status 0, run state 0
// and an empty screen.
TEST(StartUp, MissingProgramFilesAskForTheProgramDrive) {
  PresenterMachine m;
  m.pc().bios.setRunState(2);
  ASSERT_TRUE(m.run("").waitingForKey);
  EXPECT_EQ(m.from(5, 3), "I am having trouble finding the");
  EXPECT_EQ(m.from(6, 3), "Kestrune program.");
  EXPECT_EQ(m.attribute(6, 3), BRIGHT);
  EXPECT_EQ(m.row(7), "");
  EXPECT_EQ(m.from(8, 3), "Please make sure it's in the default");
  EXPECT_EQ(m.from(9, 3), "drive, then press " + std::string(ENTER_PICTURE) + " .");
  EXPECT_EQ(m.from(11, 3), "Or press A-Z for another drive.");
  EXPECT_EQ(m.from(12, 3), "Or press `Esc' to quit.");

  const Ending ending = m.run("{Esc}");
  EXPECT_EQ(ending.status, 0);
  EXPECT_FALSE(ending.started);
  EXPECT_EQ(m.runState(), 0);
  EXPECT_EQ(m.screenText(), std::string(25, '\n'));
}

TEST(StartUp, ProgramFilesOnTheDriveTheStudentNames) {
  PresenterMachine m;
  m.writeLesson(lessonOfWidth(40));
  m.writeProgramFiles('B');
  // The files are on B, so C fails first and the prompt must name C in place of "default"; the b
  // that follows finds them.
  ASSERT_TRUE(m.run("c").waitingForKey);
  EXPECT_EQ(m.from(8, 3), "Please make sure it's in the C");
  ASSERT_TRUE(m.run("b").waitingForKey);
  EXPECT_EQ(m.from(1, 21), "Hello");
}

}  // namespace
}  // namespace ks::test
