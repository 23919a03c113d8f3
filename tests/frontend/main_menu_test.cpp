// The main menu, the general information screen, the memory check and the sibling programs.
#include <gtest/gtest.h>

#include "screens/prompts.h"
#include "frontend/screens.h"
#include "tests/frontend/support/front_end_machine.h"

namespace ks::test {
namespace {

constexpr std::string_view COLOUR_VARS = "2,2,44,28,7,1,1,3,0\r\n\x1a";

// Run state 2 makes start-up go directly to the main menu, so tests using this need no keys to get
// there. At 40 columns the colour display must also be in use, or start-up would first have to
// switch over to it.
FrontEndMachine menuAt(int columns, std::string_view machineConf = "") {
  FrontEndMachine m(machineConf, columns == 80 ? MONO_VARS : COLOUR_VARS);
  if (columns == 40) m.setEquipmentDisplay(COLOUR_IN_USE);
  m.setRunState(2);
  return m;
}

std::string framed(std::string_view inside) { return "\xB3" + std::string(inside) + "\xB3"; }

TEST(MainMenu, FrameChoicesAndLabelsAtBothWidths) {
  struct Case {
    int columns;
    int c;
    int help;
    int quit;
  } cases[] = {{80, 22, 7, 70}, {40, 3, 5, 28}};
  for (const Case& k : cases) {
    FrontEndMachine m = menuAt(k.columns);
    // Replaces the 2 set by menuAt, so the run begins at the opening screen and Enter leads on to
    // the menu. The run state check at the end of the loop then shows that the menu itself sets 2.
    m.setRunState(1);
    EXPECT_TRUE(m.run("{Enter}").waitingForKey);
    // The frame is 27 cells wide with its borders: columns 25 to 51 at 80 columns and 6 to 32 at
    // 40.
    const int frame = k.c + 3;
    EXPECT_EQ(m.from(2, k.c + 5), "Kestrune Main Menu");
    EXPECT_EQ(m.from(5, k.c + 1), "Press the number of your choice");
    EXPECT_EQ(m.from(7, frame), "\xDA" + std::string(25, '\xC4') + "\xBF");
    EXPECT_EQ(m.from(19, frame), "\xC0" + std::string(25, '\xC4') + "\xD9");
    for (int r : {8, 9, 11, 13, 15, 17, 18}) EXPECT_EQ(m.from(r, frame), framed(std::string(25, ' '))) << "row " << r;
    EXPECT_EQ(m.from(10, frame), framed("     1. Presenter        "));
    EXPECT_EQ(m.from(12, frame), framed("     2. Reporter         "));
    EXPECT_EQ(m.from(14, frame), framed("     3. Author           "));
    EXPECT_EQ(m.from(16, frame), framed("     4. Preparer         "));
    const int bright = k.columns == 80 ? makeAttribute(15, 0) : makeAttribute(15, 1);
    const int plain = k.columns == 80 ? makeAttribute(7, 0) : makeAttribute(7, 1);
    // One border and five blanks come before the digit, which puts it at frame + 6. Only the digit
    // is bright; the full stop after it and the right border at frame + 26 are plain.
    EXPECT_EQ(m.attribute(10, frame + 6), bright);
    EXPECT_EQ(m.attribute(10, frame + 7), plain);
    EXPECT_EQ(m.attribute(10, frame + 26), plain);
    // Eight cells, because the menu's labels carry a blank on both sides. The opening screen's
    // labels have none.
    EXPECT_EQ(m.machine().text(25, k.help, 8), "F1 Help ");
    EXPECT_EQ(m.machine().text(25, k.quit, 8), "F9 Quit ");
    EXPECT_EQ(m.runState(), 2);
  }
}

TEST(MainMenu, OtherKeysOnlyBeep) {
  FrontEndMachine m = menuAt(80);
  // Four keys and four beeps. Enter is among them, so the menu has no default choice.
  EXPECT_TRUE(m.run("5{Enter}x{F2}").waitingForKey);
  EXPECT_EQ(m.beeps(), 4);
  EXPECT_EQ(m.from(2, 27), "Kestrune Main Menu");
  EXPECT_TRUE(m.machine().starts().empty());
}

// Each run goes one step from the menu: 1 forward to the presenter title, F9 back to the opening
// screen.
TEST(MainMenu, OneLeadsToTheTitleScreenAndF9ToTheOpeningScreen) {
  FrontEndMachine title = menuAt(80);
  title.run("1");
  EXPECT_EQ(title.from(10, 22), "\xBA         Presenter Program         \xBA");
  FrontEndMachine opening = menuAt(80);
  opening.run("{F9}");
  EXPECT_EQ(opening.from(12, 22), "\xBA             KESTRUNE              \xBA");
}

TEST(GeneralInformation, TheFourProgramsAtBothWidths) {
  for (int columns : {80, 40}) {
    FrontEndMachine m = menuAt(columns);
    const int c = columns == 80 ? 22 : 3;
    EXPECT_TRUE(m.run("{F1}").waitingForKey);
    const std::vector<std::pair<int, std::string>> rows = {
        {2, "      General Information"},
        {4, "   There are four programs within"},
        {5, "          Kestrune:"},
        {7, "1. Presenter- This presents courses"},
        {8, "   prepared to run on Kestrune."},
        {10, "2. Reporter- This allows the"},
        {11, "   instructor to keep track of the"},
        {12, "   students' progress."},
        {14, "3. Author- This allows authoring of"},
        {15, "   courses (lessons) that will be"},
        {16, "   prepared to run on the Presenter"},
        {17, "   program."},
        {19, "4. Preparer- This prepares the"},
        {20, "   lessons created by the Author."},
        {25, "        Press " + std::string(ENTER) + " to continue"},
    };
    for (const auto& [r, text] : rows) EXPECT_EQ(m.from(r, c), text) << columns << " columns, row " << r;
  }
  FrontEndMachine back = menuAt(80);
  EXPECT_TRUE(back.run("{F1}q{Enter}").waitingForKey);
  // Enter beeps on the main menu, so a count of one shows that q was refused and that Enter was
  // taken by the information screen.
  EXPECT_EQ(back.beeps(), 1);
  EXPECT_EQ(back.from(2, 27), "Kestrune Main Menu");
}

// Both program files are on the drive, so the refusal can only come from the memory check, which
// is made before anything is started.
TEST(SiblingPrograms, TooLittleMemoryRefusesTheAuthorAndPreparerButNotTheReporter) {
  for (std::string_view choice : {"3", "4"}) {
    FrontEndMachine m = menuAt(80, "memory_kb = 95\n");
    writeFile(m.machine().drive('A') / "KSAUTH.EXE", "");
    writeFile(m.machine().drive('A') / "KSPREP.EXE", "");
    EXPECT_TRUE(m.run(choice).waitingForKey);
    EXPECT_EQ(m.beeps(), 1);
    EXPECT_EQ(m.from(8, 22), "You have to have at least 96KB of");
    EXPECT_EQ(m.from(10, 22), "memory to run the Author/Preparer");
    EXPECT_EQ(m.from(12, 33), "programs.");
    EXPECT_EQ(m.from(18, 27), "Press " + std::string(ENTER) + " to continue");
  }
  FrontEndMachine back = menuAt(80, "memory_kb = 95\n");
  // Enter on the refusal leads back to the menu, and no program has been started on the way.
  EXPECT_TRUE(back.run("3{Enter}").waitingForKey);
  EXPECT_EQ(back.from(2, 27), "Kestrune Main Menu");
  EXPECT_TRUE(back.machine().starts().empty());

  // The same 95 KB is enough for choice 2, because the check applies to choices 3 and 4 only.
  FrontEndMachine reporter = menuAt(80, "memory_kb = 95\n");
  writeFile(reporter.machine().drive('A') / "KSREP.EXE", "");
  const Ending ending = reporter.run("2");
  ASSERT_TRUE(ending.started);
  EXPECT_EQ(*ending.started, reporter.machine().drive('A') / "KSREP.EXE");
  // Starting a sibling leaves the run state at 2, the value that brings up the main menu at the
  // next start.
  EXPECT_EQ(reporter.runState(), 2);
}

// 96 KB is exactly the limit and has to pass, next to the 95 KB refused above. Only the chosen
// program's file is written, so starting a different one would fail.
TEST(SiblingPrograms, EnoughMemoryStartsEachByItsName) {
  struct Case {
    std::string_view key;
    std::string_view file;
  } cases[] = {{"2", "KSREP.EXE"}, {"3", "KSAUTH.EXE"}, {"4", "KSPREP.EXE"}};
  for (const Case& c : cases) {
    FrontEndMachine m = menuAt(80, "memory_kb = 96\n");
    writeFile(m.machine().drive('A') / std::string(c.file), "");
    const Ending ending = m.run(c.key);
    ASSERT_TRUE(ending.started) << c.key;
    EXPECT_EQ(*ending.started, m.machine().drive('A') / std::string(c.file));
  }
}

// The program is on B: only. The first search fails and the prompt speaks of the default drive.
// After a the search fails again and the prompt names A. After b the program is found and started.
TEST(SiblingPrograms, MissingProgramIsLookedForOnTheDrivesTheStudentNames) {
  FrontEndMachine m = menuAt(80);
  writeFile(m.machine().drive('B') / "KSREP.EXE", "");
  EXPECT_TRUE(m.run("2").waitingForKey);
  EXPECT_EQ(m.from(10, 22), "default drive, then press " + std::string(ENTER) + ".");
  EXPECT_EQ(m.from(12, 22), "Or press A-Z for a different drive.");

  FrontEndMachine named = menuAt(80);
  writeFile(named.machine().drive('B') / "KSREP.EXE", "");
  EXPECT_TRUE(named.run("2a").waitingForKey);
  EXPECT_EQ(named.from(10, 22), "A drive, then press " + std::string(ENTER) + ".");
  FrontEndMachine found = menuAt(80);
  writeFile(found.machine().drive('B') / "KSREP.EXE", "");
  const Ending ending = found.run("2ab");
  ASSERT_TRUE(ending.started);
  EXPECT_EQ(*ending.started, found.machine().drive('B') / "KSREP.EXE");
}

TEST(SiblingPrograms, DriveNotReadyOffersThePromptToo) {
  FrontEndMachine m = menuAt(80);
  writeFile(m.machine().drive('A') / "KSREP.EXE", "");
  FrontEnd frontEnd(m.pc());
  // A drive that cannot be read has to lead to the same prompt as a missing file, with its letter
  // in the text.
  frontEnd.prompt.programDrive = "Q:";
  EXPECT_TRUE(m.call(frontEnd, "", [](FrontEnd& fe) { startSibling(fe, "ksrep.exe"); }).waitingForKey);
  EXPECT_EQ(m.from(10, 22), "Q drive, then press " + std::string(ENTER) + ".");
  // The front end is the same one, so this call starts again with Q:, fails once more and then
  // takes the a as the new drive. The name is given in lower case although the file is KSREP.EXE.
  const Ending ending = m.call(frontEnd, "a", [](FrontEnd& fe) { startSibling(fe, "ksrep.exe"); });
  ASSERT_TRUE(ending.started);
}

// Esc at the drive prompt goes to the presenter title, not back to the menu that asked.
TEST(SiblingPrograms, EscAtThePromptGoesToTheTitleAndLaterPromptsEndOnEsc) {
  FrontEndMachine m = menuAt(80);
  EXPECT_TRUE(m.run("2{Esc}").waitingForKey);
  EXPECT_EQ(m.from(10, 22), "\xBA         Presenter Program         \xBA");

  FrontEndMachine direct = menuAt(80);
  FrontEnd frontEnd(direct.pc());
  followForeground(frontEnd);
  direct.call(frontEnd, "2{Esc}", showMainMenu);
  // While a sibling is looked for, Esc has to come back to the caller, but that must not outlast
  // the search. If escReturns stayed set, the fileTroublePrompt call below would return on Esc and
  // not end the program.
  EXPECT_FALSE(frontEnd.prompt.escReturns);
  // Screens take 9 in fkey as F9, so the way out through Esc must not leave that number behind.
  EXPECT_NE(frontEnd.prompt.fkey, 9);
  EXPECT_EQ(direct.call(frontEnd, "{Esc}", fileTroublePrompt).status, 0);
  EXPECT_EQ(direct.runState(), 0);
}

}  // namespace
}  // namespace ks::test
