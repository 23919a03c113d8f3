// Start-up: where the student enters by the run-state byte, the drives counted, VARS read with
// its recovery, and the way out.
#include <gtest/gtest.h>

#include "frontend/start_up.h"
#include "tests/frontend/support/front_end_machine.h"

namespace ks::test {
namespace {

constexpr std::string_view OPENING = "             KESTRUNE              ";
constexpr std::string_view MENU_TITLE = "Kestrune Main Menu";
constexpr std::string_view TITLE_SCREEN = "         Presenter Program         ";

TEST(StartUp, EntersByTheRunStateByte) {
  struct Case {
    std::uint8_t runState;
    int row;
    std::string_view shows;
    int runStateAfter;
  } cases[] = {
      {0, 12, OPENING, 1},
      {1, 12, OPENING, 1},
      {2, 2, MENU_TITLE, 2},
      {3, 10, TITLE_SCREEN, 2},
      {9, 12, OPENING, 1},
  };
  for (const Case& c : cases) {
    FrontEndMachine m;
    m.setRunState(c.runState);
    EXPECT_TRUE(m.run("").waitingForKey);
    EXPECT_NE(m.row(c.row).find(c.shows), std::string::npos) << "run state " << int(c.runState) << "\n" << m.screenText();
    EXPECT_EQ(m.runState(), c.runStateAfter) << "run state " << int(c.runState);
  }
}

TEST(StartUp, F9FromTheMenuLeadsToTheOpeningScreenWhoseF9EndsWithRunStateZero) {
  FrontEndMachine m;
  m.setRunState(2);
  const Ending ending = m.run("{F9}{F9}");
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(m.runState(), 0);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(m.row(r), "") << "row " << r;
}

// A front end killed while it replaced VARS or vars2 left its new file on the program drive: the
// next start takes them away and reads the old VARS.
TEST(StartUp, TakesAwayTheLeftoversOfAKilledWriteOfItsFiles) {
  FrontEndMachine m;
  const std::filesystem::path a = m.machine().drive('A');
  const std::string vars = m.vars();
  writeFile(a / ".VARS.lab3-812-0.new", "1,1,44");
  writeFile(a / ".VARS2.new", "\"B:ABC");
  writeFile(a / ".CLASS1.lab3-812-0.new", "kept");
  EXPECT_TRUE(m.run("").waitingForKey);
  EXPECT_FALSE(std::filesystem::exists(a / ".VARS.lab3-812-0.new"));
  EXPECT_FALSE(std::filesystem::exists(a / ".VARS2.new"));
  EXPECT_TRUE(std::filesystem::exists(a / ".CLASS1.lab3-812-0.new"));
  EXPECT_EQ(m.vars(), vars);
}

TEST(StartUp, TheLabelLineIsOffAndTheKeyTextsEmpty) {
  FrontEndMachine m;
  m.run("");
  EXPECT_FALSE(m.pc().console.keyLineOn());
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(m.pc().console.keyText(k), "");
}

TEST(StartUp, CountsDrivesFromTheEquipmentByteAndTheHardDisks) {
  struct Case {
    int diskettes;
    int hardDisks;
    int driveCount;
    std::string_view lessonDrive;
  } cases[] = {
      {1, 0, 1, "B"}, {1, 50, 1, "B"}, {1, 255, 1, "B"}, {1, 1, 2, "C"},
      {1, 49, 2, "C"}, {2, 0, 2, "B"},  {2, 3, 2, "B"},   {4, 0, 2, "B"},
  };
  for (const Case& c : cases) {
    FrontEndMachine m("diskette_drives = " + std::to_string(c.diskettes) + "\nhard_disks = " + std::to_string(c.hardDisks) + "\n");
    FrontEnd frontEnd(m.pc());
    countDrives(frontEnd);
    EXPECT_EQ(frontEnd.prompt.driveCount, c.driveCount) << c.diskettes << " diskettes, " << c.hardDisks << " hard disks";
    EXPECT_EQ(frontEnd.prompt.lessonDriveLetter, c.lessonDrive) << c.diskettes << " diskettes, " << c.hardDisks << " hard disks";
  }
}

// Missing, short, or with a value outside its field's range (a colour the screen refuses, a
// message column off it, a music switch the presenter would refuse): VARS cannot be used, and it
// is left as it was.
TEST(StartUp, UnreadableVarsBringsUpThePromptAtTheLeftInWhiteOnBlack) {
  const std::optional<std::string_view> files[] = {
      std::nullopt,
      "1,1,44,28\r\n\x1a",
      "1,1,44,28,99,0,0,22,1\r\n\x1a",
      "1,1,44,28,7,8,0,22,1\r\n\x1a",
      "1,1,44,28,7,0,0,200,1\r\n\x1a",
      "1,1,44,28,7,0,0,10,1\r\n\x1a",
      "1,1,44,28,7,0,0,22,7\r\n\x1a",
      "3,1,44,28,7,0,0,22,1\r\n\x1a",
      "2,0,44,28,7,0,0,3,1\r\n\x1a",
      "2,2,40,28,7,0,0,3,1\r\n\x1a",
      "2,2,44,32,7,0,0,3,1\r\n\x1a",
  };
  for (std::optional<std::string_view> vars : files) {
    SCOPED_TRACE(vars ? std::string(*vars) : "no VARS");
    FrontEndMachine m("", vars);
    m.setRunState(2);
    EXPECT_TRUE(m.run("").waitingForKey);
    if (vars) {
      EXPECT_EQ(readFile(m.machine().drive('A') / "VARS"), *vars);
    }
    EXPECT_EQ(m.row(4), "I am having trouble finding the");
    EXPECT_EQ(m.row(5), "Kestrune program.");
    EXPECT_EQ(m.row(10), "default drive, then press " + std::string(ENTER) + ".");
    EXPECT_EQ(m.attribute(4, 1), makeAttribute(7, 0));
    EXPECT_EQ(m.attribute(5, 1), makeAttribute(15, 0));
  }
}

TEST(StartUp, EscAtTheVarsPromptEnds) {
  FrontEndMachine m("", std::nullopt);
  m.setRunState(2);
  EXPECT_EQ(m.run("{Esc}").status, 0);
  EXPECT_EQ(m.runState(), 0);
  EXPECT_EQ(m.row(4), "");
}

TEST(StartUp, VarsFoundOnAnotherDriveMakesThatTheProgramDrive) {
  FrontEndMachine m("", std::nullopt);
  writeFile(m.machine().drive('B') / "VARS", "1,1,44,28,3,0,0,22,1\r\n\x1a");
  writeFile(m.machine().drive('B') / "KSREP.EXE", "");
  // The prompt, then B: the opening screen in the colours of B:VARS (highlight 11), and the
  // sibling programs looked for on B as well.
  const Ending ending = m.run("b{Enter}2");
  ASSERT_TRUE(ending.started);
  EXPECT_EQ(*ending.started, m.machine().drive('B') / "KSREP.EXE");
  FrontEndMachine shown("", std::nullopt);
  writeFile(shown.machine().drive('B') / "VARS", "1,1,44,28,3,0,0,22,1\r\n\x1a");
  EXPECT_TRUE(shown.run("b").waitingForKey);
  EXPECT_EQ(shown.from(12, 22), std::string("\xBA") + std::string(OPENING) + "\xBA");
  EXPECT_EQ(shown.attribute(12, 22), makeAttribute(11, 0));
}

}  // namespace
}  // namespace ks::test
