// The prompts of the diskette handlers: where each line stands, which keys each one takes, and
// what a chosen drive changes.
#include <gtest/gtest.h>

#include "tests/presenter/support/presenter_machine.h"

namespace ks::test {
namespace {

const std::string ENTER_LINE = "then press " + std::string(ENTER_PICTURE) + " .";

// Brings the presenter to its started state on a one-frame lesson. The reference comes from m, so
// m must outlive its use.
Presenter& startedOn(PresenterMachine& m) {
  m.prepare(ONE_FRAME);
  return m.startedUp();
}

// A letter ends the prompt with keyCode 0 and the upper-case drive in chosenDrive. Enter (13) and
// Esc (27) leave chosenDrive empty, so a caller has to look at keyCode first.
TEST(DriveKeyPrompt, TakesLettersEnterAndEscOnTwoDrives) {
  struct Case {
    const char* keys;
    int keyCode;
    const char* chosen;
    // One beep for each refused key: in "{F1}{Left}{Del}1b" four keys are refused before b is
    // taken.
    int beeps;
  } cases[] = {
      {"b", 0, "B:", 0}, {"Z", 0, "Z:", 0}, {"{F1}{Left}{Del}1b", 0, "B:", 4}, {"{Enter}", 13, "", 0}, {"{Esc}", 27, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    PresenterMachine m;
    Presenter& p = startedOn(m);
    EXPECT_FALSE(m.call(c.keys, [&] { driveKeyPrompt(p); }).waitingForKey);
    EXPECT_EQ(p.keys.keyCode, c.keyCode);
    EXPECT_EQ(p.prompts.chosenDrive, c.chosen);
    EXPECT_EQ(m.beeps(), c.beeps);
  }
}

TEST(DriveKeyPrompt, OnOneDriveTakesOnlyEnter) {
  PresenterMachine m;
  Presenter& p = startedOn(m);
  // With one drive there is nothing to choose, so even Esc is refused: b, Esc and F2 make the
  // three beeps.
  p.handover.driveCount = 1;
  m.pc().console.clearScreen();
  // The prompt writes from the cursor. The line offering other drives would stand two rows below
  // the Enter line, so row 10 must stay empty.
  m.pc().console.locate(8, 22);
  EXPECT_FALSE(m.call("b{Esc}{F2}{Enter}", [&] { driveKeyPrompt(p); }).waitingForKey);
  EXPECT_EQ(p.keys.keyCode, 13);
  EXPECT_EQ(m.beeps(), 3);
  EXPECT_EQ(m.from(8, 22), ENTER_LINE);
  EXPECT_EQ(m.row(9), "");
  EXPECT_EQ(m.row(10), "");
}

TEST(FileNotFoundPrompt, AnyOtherDriveCountShowsOnlyWhichFileIsMissing) {
  PresenterMachine m;
  Presenter& p = startedOn(m);
  p.handover.driveCount = 3;
  p.names.fileKindWord = "Registration";
  ASSERT_TRUE(m.call("", [&] { fileNotFoundPrompt(p); }).waitingForKey);
  EXPECT_EQ(m.from(4, 22), "Registration file for the lesson");
  EXPECT_EQ(m.from(5, 32), "ABC");
  EXPECT_EQ(m.row(6), ENTER_LINE);
  EXPECT_EQ(m.row(7), "");
  EXPECT_EQ(m.from(8, 22), "Or press A-Z for another drive.");
}

TEST(FileNotFoundPrompt, ALetterBecomesTheLessonDrive) {
  PresenterMachine m;
  Presenter& p = startedOn(m);
  EXPECT_FALSE(m.call("c", [&] { fileNotFoundPrompt(p); }).waitingForKey);
  EXPECT_EQ(p.names.lessonDrive, "C:");
  EXPECT_EQ(p.keys.keyCode, 0);
  // Enter means "try again" and must not blank the drive chosen by the call before.
  EXPECT_FALSE(m.call("{Enter}", [&] { fileNotFoundPrompt(p); }).waitingForKey);
  EXPECT_EQ(p.names.lessonDrive, "C:");
}

TEST(ProgramFilesPrompt, NamesTheDriveTheStudentChose) {
  PresenterMachine m;
  Presenter& p = startedOn(m);
  EXPECT_FALSE(m.call("a", [&] { programFilesPrompt(p); }).waitingForKey);
  EXPECT_EQ(p.names.programDrive, "A:");
  // The second call gets no keys, so its text stays up and shows the drive letter without its
  // colon.
  ASSERT_TRUE(m.call("", [&] { programFilesPrompt(p); }).waitingForKey);
  EXPECT_EQ(m.from(8, 22), "Please make sure it's in the A");
  EXPECT_EQ(m.from(9, 22), "drive, " + ENTER_LINE);
}

TEST(PressEnterToContinue, WritesAtTheCursorAndWaitsForEnter) {
  PresenterMachine m;
  Presenter& p = startedOn(m);
  m.pc().console.clearScreen();
  m.pc().console.locate(20, 22);
  EXPECT_FALSE(m.call("x{Esc}{Up}{Enter}", [&] { pressEnterToContinue(p); }).waitingForKey);
  EXPECT_EQ(m.from(20, 22), "Press " + std::string(ENTER_PICTURE) + " to continue.");
  EXPECT_EQ(m.attribute(20, 22), NORMAL);
  // "Press " fills columns 22 to 27, so the bright key picture starts at 28. By column 32 the
  // colour is normal again.
  EXPECT_EQ(m.attribute(20, 28), BRIGHT);
  EXPECT_EQ(m.attribute(20, 32), NORMAL);
  EXPECT_EQ(m.beeps(), 3);
  EXPECT_EQ(m.screen().cursorRow, 16);
  EXPECT_EQ(m.screen().cursorColumn, 22);
  EXPECT_FALSE(m.screen().cursorVisible);
}

TEST(PressEnterToContinue, KeysTypedBeforeThePromptAreThrownAway) {
  PresenterMachine m;
  Presenter& p = startedOn(m);
  m.machine().keyAt(std::chrono::milliseconds(0), "\r");
  // Moving the clock on puts Enter in the keyboard buffer before the prompt begins. Still waiting
  // afterwards proves that the buffer was emptied.
  m.machine().clock().advance(std::chrono::milliseconds(10));
  ASSERT_TRUE(m.call("", [&] { pressEnterToContinue(p); }).waitingForKey);
}

}  // namespace
}  // namespace ks::test
