// The key reader, the label line and the prompt screens every front-end screen shares.
#include <gtest/gtest.h>

#include "screens/keys.h"
#include "screens/prompts.h"
#include "tests/frontend/support/front_end_machine.h"

namespace ks::test {
namespace {

// A front end on a machine, with the settings of one width.
struct Prompted {
  // The settings are replaced before followForeground is called, so that what it derives matches
  // the colours of this width. At 80 columns the settings FrontEnd starts with are left as they
  // are. The key line is switched off because row 25 belongs to the labels under test.
  explicit Prompted(int columns, std::string_view machineConf = "") : machine(machineConf), frontEnd(machine.pc()) {
    if (columns == 40) {
      frontEnd.settings = {2, 2, 44, 28, 7, 1, 1, 3, 1};
      machine.setEquipmentDisplay(COLOUR_IN_USE);
      machine.pc().console.setWidth(40);
    }
    followForeground(frontEnd);
    machine.pc().console.setKeyLine(false);
  }
  // Must stay declared before frontEnd: members are initialised in declaration order, and frontEnd
  // is built from machine.pc().
  FrontEndMachine machine;
  FrontEnd frontEnd;
};

// Letters are folded to upper case and arrows give their scan codes, so H and Up both arrive as 72
// and a screen cannot tell them apart by keyCode. The folding subtracts 32 and reaches past the
// letters: "{", typed here as "{{}", is 123 and comes back as 91. Function keys leave keyCode at 0
// and put their number in fkey.
TEST(ReadKey, LettersAndArrowsShareCodesAndFunctionKeysComeApart) {
  struct Case {
    std::string_view key;
    int keyCode;
    int fkey;
  } cases[] = {
      {"h", 72, 0},   {"{Up}", 72, 0},  {"H", 72, 0},     {"{F10}", 0, 10}, {"{F1}", 0, 1},
      {"{{}", 91, 0}, {"{Enter}", 13, 0}, {"{Esc}", 27, 0}, {"{Right}", 77, 0}, {"z", 90, 0},
      {"{PgDn}", 81, 0},
  };
  for (const Case& c : cases) {
    // A new front end for each key, so that no keyCode or fkey left from the case before can make
    // a check pass.
    Prompted p(80);
    p.machine.call(p.frontEnd, c.key, readKey);
    EXPECT_EQ(p.frontEnd.prompt.keyCode, c.keyCode) << c.key;
    EXPECT_EQ(p.frontEnd.prompt.fkey, c.fkey) << c.key;
  }
}

// The column depends on the width, the spacing and the label, not on the key alone. At 80 columns
// F9 stands at 69 in Fixed, at 71 in One, and in Two at 70 as " Quit " but at 69 as "Quit".
TEST(FunctionKeyLine, PutsLabelsAtTheColumnsOfEachSpacing) {
  struct Case {
    int columns;
    LabelSpacing mode;
    std::vector<std::pair<int, std::string>> labels;  // key, label
    std::vector<int> at;                              // column of each "Fk"
  } cases[] = {
      {80, LabelSpacing::Fixed, {{1, "Help"}, {4, "\x0E \x0E"}, {9, "Quit"}}, {6, 38, 69}},
      {80, LabelSpacing::Two, {{1, " Help "}, {9, " Quit "}}, {7, 70}},
      {80, LabelSpacing::Two, {{3, "Color"}, {9, "Quit"}}, {7, 69}},
      {80, LabelSpacing::One, {{9, "Quit"}}, {71}},
      {40, LabelSpacing::Fixed, {{1, "Help"}, {4, "\x0E \x0E"}, {9, "Quit"}}, {4, 17, 29}},
      {40, LabelSpacing::Two, {{1, " Help "}, {9, " Quit "}}, {5, 28}},
      {40, LabelSpacing::Two, {{3, "Color"}, {9, "Quit"}}, {5, 27}},
      {40, LabelSpacing::One, {{9, "Quit"}}, {31}},
  };
  for (const Case& c : cases) {
    Prompted p(c.columns);
    // The label array counts from 0 while keys count from 1, so F9 is kept at index 8.
    for (const auto& [k, label] : c.labels) p.frontEnd.prompt.fkeyLabels[k - 1] = label;
    functionKeyLine(p.frontEnd, c.mode);
    for (std::size_t i = 0; i < c.at.size(); ++i) {
      const auto& [k, label] = c.labels[i];
      const std::string name = "F" + std::to_string(k);
      // The width read is two cells for the key name plus the label, 6 for "F1Help". A two-digit
      // key such as F10 would need three cells for its name.
      EXPECT_EQ(p.machine.machine().text(25, c.at[i], 2 + static_cast<int>(label.size())), name + label)
          << c.columns << " columns, label " << name;
      // The key name in the highlight colour, the label in reverse.
      EXPECT_EQ(p.machine.attribute(25, c.at[i]), makeAttribute(p.frontEnd.brightForeground, p.frontEnd.settings.backgroundColour));
      // The label begins two cells after the key name, in the foreground and background colours
      // swapped.
      EXPECT_EQ(p.machine.attribute(25, c.at[i] + 2), makeAttribute(p.frontEnd.settings.backgroundColour, p.frontEnd.settings.foregroundColour));
    }
    // Drawing uses the labels up. A screen has to fill them again before each call, and in return
    // it never inherits labels from the screen before it.
    for (const std::string& label : p.frontEnd.prompt.fkeyLabels) EXPECT_TRUE(label.empty());
  }
}

TEST(FunctionKeyLine, DrawnTwiceWithoutRefillingShowsNothingNew) {
  Prompted p(80);
  p.frontEnd.prompt.fkeyLabels[8] = "Quit";
  functionKeyLine(p.frontEnd, LabelSpacing::One);
  // Without this the first drawing would still be on row 25 and hide the fact that the second call
  // adds nothing.
  p.machine.pc().console.clearScreen();
  functionKeyLine(p.frontEnd, LabelSpacing::One);
  EXPECT_EQ(p.machine.row(25), "");
}

TEST(PromptLines, SpellTheKeysInTheHighlightColour) {
  Prompted p(80);
  Console& console = p.machine.pc().console;
  console.locate(3, 5);
  pressEnterLine(p.frontEnd);
  // The caller has to move the cursor itself after this line, whereas orPressDriveLine below goes
  // on to the next row.
  EXPECT_EQ(console.cursorRow(), 3);  // the line is not ended
  console.locate(4, 5);
  orPressDriveLine(p.frontEnd);
  EXPECT_EQ(console.cursorRow(), 5);
  console.locate(6, 5);
  orPressEscLine(p.frontEnd);
  EXPECT_EQ(p.machine.from(3, 5), "Press " + std::string(ENTER) + " to continue");
  EXPECT_EQ(p.machine.from(4, 5), "Or press A-Z for a different drive.");
  EXPECT_EQ(p.machine.from(6, 5), "Or press `Esc' to quit.");
  // "Press " takes six cells from column 5, so the key symbol starts at 11, and column 15 is back
  // in the plain colour. In the other two lines "Or press " takes nine, which puts the key at 14.
  // `Esc' fills 14 to 18, so 19 is plain again.
  EXPECT_EQ(p.machine.attribute(3, 11), makeAttribute(15, 0));
  EXPECT_EQ(p.machine.attribute(3, 15), makeAttribute(7, 0));
  EXPECT_EQ(p.machine.attribute(4, 14), makeAttribute(15, 0));
  EXPECT_EQ(p.machine.attribute(6, 14), makeAttribute(15, 0));
  EXPECT_EQ(p.machine.attribute(6, 19), makeAttribute(7, 0));
}

TEST(FileTroublePrompt, ProgramFormOnTwoDrivesOffersTheDefaultDriveAndALetter) {
  Prompted p(80);
  const Ending ending = p.machine.call(p.frontEnd, "b", fileTroublePrompt);
  EXPECT_FALSE(ending.waitingForKey);
  // The letter is turned into upper case and gets its colon here. Callers can put programDrive
  // straight in front of a file name.
  EXPECT_EQ(p.frontEnd.prompt.programDrive, "B:");
  // Returned without clearing: the prompt is still there.
  EXPECT_EQ(p.machine.from(4, 22), "I am having trouble finding the");
  EXPECT_EQ(p.machine.from(5, 22), "Kestrune program.");
  EXPECT_EQ(p.machine.from(8, 22), "Please make sure that the");
  EXPECT_EQ(p.machine.from(9, 22), "Kestrune program is in the");
  EXPECT_EQ(p.machine.from(10, 22), "default drive, then press " + std::string(ENTER) + ".");
  EXPECT_EQ(p.machine.from(12, 22), "Or press A-Z for a different drive.");
  EXPECT_EQ(p.machine.from(13, 22), "Or press `Esc' to quit.");
  EXPECT_EQ(p.machine.attribute(5, 22), makeAttribute(15, 0));
  EXPECT_EQ(p.machine.attribute(10, 22), makeAttribute(15, 0));
  // "default" covers columns 22 to 28. Column 31 lies inside "drive", which is not highlighted.
  EXPECT_EQ(p.machine.attribute(10, 31), makeAttribute(7, 0));

  // The drive now chosen is the one named next time.
  p.machine.call(p.frontEnd, "", fileTroublePrompt);
  // The same front end is used again, so the B: stored by the first call replaces the word
  // "default".
  EXPECT_EQ(p.machine.from(10, 22), "B drive, then press " + std::string(ENTER) + ".");
}

// The drive of a lesson is fixed by the caller, so a letter only beeps, programDrive stays empty
// and the line offering other drives is left out of row 12.
TEST(FileTroublePrompt, LessonFormNamesTheLessonDriveAndRefusesLetters) {
  Prompted p(40);
  p.frontEnd.prompt.lessonPrompt = true;
  // Padded to eight characters, and the padding is printed as it stands: five blanks plus the one
  // before "lesson" make the six seen in the rows below.
  p.frontEnd.prompt.fileSubject = "ABC     ";
  p.frontEnd.prompt.lessonDriveLetter = "B";
  const Ending ending = p.machine.call(p.frontEnd, "a", fileTroublePrompt);
  EXPECT_TRUE(ending.waitingForKey);
  EXPECT_EQ(p.machine.beeps(), 1);
  EXPECT_EQ(p.frontEnd.prompt.programDrive, "");
  EXPECT_EQ(p.machine.from(5, 3), "ABC      lesson file.");
  EXPECT_EQ(p.machine.from(9, 3), "ABC      lesson file is in the");
  EXPECT_EQ(p.machine.from(10, 3), "B drive, then press " + std::string(ENTER) + ".");
  EXPECT_EQ(p.machine.row(12), "");
  EXPECT_EQ(p.machine.from(13, 3), "Or press `Esc' to quit.");
}

// With one drive there is nothing to tell apart, so neither "default" nor a letter comes before
// "drive".
TEST(FileTroublePrompt, OneDriveMachineLeavesTheDriveWordOut) {
  Prompted p(80);
  p.frontEnd.prompt.driveCount = 1;
  p.machine.call(p.frontEnd, "", fileTroublePrompt);
  EXPECT_EQ(p.machine.from(10, 22), "drive, then press " + std::string(ENTER) + ".");
}

// Enter clears the screen and returns. Esc depends on escReturns: when it is set the prompt comes
// back to its caller, which finds 27 in keyCode, and when it is not the program ends with status
// 0.
TEST(FileTroublePrompt, EnterClearsAndEscReturnsOrEnds) {
  {
    Prompted p(80);
    EXPECT_FALSE(p.machine.call(p.frontEnd, "{Enter}", fileTroublePrompt).waitingForKey);
    EXPECT_EQ(p.machine.row(4), "");
  }
  {
    Prompted p(80);
    p.frontEnd.prompt.escReturns = true;
    const Ending ending = p.machine.call(p.frontEnd, "{Esc}", fileTroublePrompt);
    EXPECT_FALSE(ending.status);
    EXPECT_EQ(p.frontEnd.prompt.keyCode, 27);
  }
  {
    Prompted p(80);
    // Starts at 2 so that the 0 checked below has to come from the ending itself.
    p.machine.setRunState(2);
    const Ending ending = p.machine.call(p.frontEnd, "{Esc}", fileTroublePrompt);
    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(p.machine.runState(), 0);
    EXPECT_EQ(p.machine.row(4), "");
  }
}

// Ending here leaves the text on the screen, whereas Esc in fileTroublePrompt clears it first. The
// x beforehand costs one beep and does not dismiss the prompt.
TEST(WriteProtectPrompt, EscWithoutEscReturnsEndsLeavingTheScreen) {
  Prompted p(80);
  p.machine.setRunState(2);
  const Ending ending = p.machine.call(p.frontEnd, "x{Esc}", writeProtectPrompt);
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(p.machine.runState(), 0);
  EXPECT_EQ(p.machine.beeps(), 1);
  EXPECT_EQ(p.machine.from(2, 22), "Diskette is write-protected.");
  EXPECT_EQ(p.machine.from(4, 22), "Remove write-protect sticker.");
  EXPECT_EQ(p.machine.from(22, 22), "Press " + std::string(ENTER) + " to continue");
  EXPECT_EQ(p.machine.from(23, 22), "Or press `Esc' to quit.");
}

TEST(WriteProtectPrompt, EnterOrEscWithEscReturnsComesBack) {
  for (std::string_view keys : {"{Enter}", "{Esc}"}) {
    Prompted p(80);
    p.frontEnd.prompt.escReturns = true;
    const Ending ending = p.machine.call(p.frontEnd, keys, writeProtectPrompt);
    EXPECT_FALSE(ending.waitingForKey || ending.status) << keys;
  }
}

TEST(FatalErrorScreen, ShowsTheCodeAndLocationThenEndsAfterEnter) {
  for (int columns : {80, 40}) {
    Prompted p(columns);
    const int c = p.frontEnd.settings.messageColumn;
    p.machine.setRunState(2);
    // A key other than Enter beeps and the screen goes on waiting, so the error text cannot be
    // dismissed by accident.
    const Ending waiting = p.machine.call(p.frontEnd, "q", [](FrontEnd& fe) { fatalErrorScreen(fe, 61, 120); });
    EXPECT_TRUE(waiting.waitingForKey);
    EXPECT_EQ(p.machine.beeps(), 1);
    EXPECT_EQ(p.machine.from(2, c), "There has been an error that I");
    EXPECT_EQ(p.machine.from(3, c), "can't fix.");
    EXPECT_EQ(p.machine.from(4, c).substr(0, 26), "Kestrune error number 61  ");
    // The location starts at the next 14-column stop after the code, at 57 (4 x 14 + 1) or 29 (2 x
    // 14 + 1). The code's digits end at column 45 or 26, so the gap between the two numbers
    // differs with the width.
    EXPECT_EQ(p.machine.columnOf(4, " 120 "), columns == 80 ? 57 : 29);
    EXPECT_EQ(p.machine.from(5, c), "Look it up in the manual's error list");
    EXPECT_EQ(p.machine.from(6, c), "to see what the problem is, then");
    EXPECT_EQ(p.machine.from(7, c), "restart the Presenter program.");
    EXPECT_EQ(p.machine.from(24, c), "Press " + std::string(ENTER) + " to continue");
    const Ending ended = p.machine.call(p.frontEnd, "{Enter}", [](FrontEnd& fe) { fatalErrorScreen(fe, 61, 120); });
    // A fatal error ends with status 1, where leaving a prompt with Esc gives 0. The run state
    // goes back to 0 in both cases.
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(p.machine.runState(), 0);
    EXPECT_EQ(p.machine.row(2), "");
  }
}

TEST(DiskSwapPrompt, AsksForOneDisketteOutAndTheOtherIn) {
  Prompted p(40);
  const Ending ending = p.machine.call(p.frontEnd, "x{Enter}", [](FrontEnd& fe) { diskSwapPrompt(fe, "Kestrune", "Course"); });
  EXPECT_FALSE(ending.waitingForKey);
  EXPECT_EQ(p.machine.beeps(), 1);
  const std::vector<std::pair<int, std::string>> rows = {
      {3, "Please remove your"}, {5, "Kestrune diskette"}, {7, "from the drive.  Save"},
      {9, "the diskette, you'll"}, {11, "need it later!"},    {15, "Now insert your"},
      {17, "Course diskette"},    {19, "in the drive."},      {22, "Press " + std::string(ENTER) + " to continue"},
  };
  // These lines stand at column 8, not at the message column 3 of the 40-column settings.
  for (const auto& [r, text] : rows) EXPECT_EQ(p.machine.from(r, 8), text) << "row " << r;
}

}  // namespace
}  // namespace ks::test
