// Preparing a demo: the demo control's menus, and what the demo file holds after the
// instructor's inputs.
#include <gtest/gtest.h>

#include "presenter/demo/demo_entry.h"
#include "presenter/demo/demo_flow.h"
#include "tests/presenter/support/demo_machine.h"

namespace ks::test {
namespace {

using namespace std::chrono_literals;

const std::string REFUSED = "Not a valid character for Demo Input";
const std::string REFUSED_AT_PROMPT = "Not a valid key in preparing DEMO";
const std::string MAIN_MENU = "Press R to Run, P to Prepare, or Esc";
const std::string DRIVE_PROMPT = " Choose A or B Drive for Demo File";

// From the first question: the demo control, prepare, drive B. The lesson then starts again.
constexpr std::string_view PREPARE_ON_B = "{Enter}goto demo{Enter}PB";

TEST(DemoPreparation, EveryInputIsALineOfItsKeysAndSeconds) {
  DemoMachine d;
  d.type(PREPARE_ON_B);
  d.after(3, "{Enter}");            // the welcome frame's continue prompt
  d.after(7, "cat{Enter}");         // the first question
  d.after(1, "{Enter}");
  d.after(2, "ab{Left}X{Enter}");   // a wrong answer to the second
  d.type("{Enter}");
  d.type("goto demo{Enter}");       // the third: the finishing menu
  // Each entry is on the disk as soon as its input ends, before the file is closed; "goto demo"
  // is never written.
  std::string before;
  d.beforeNextKey([&] { before = d.demoFile(); }).type("x");
  ASSERT_TRUE(d.run().waitingForKey);
  EXPECT_EQ(d.m.from(25, 2), "Press to Finish: N-Normal, L-Loop");
  EXPECT_TRUE(played(d.m.machine(), "MNt120o2l8CG"));
  EXPECT_EQ(before, entry("", 3) + entry("cat", 7) + entry("", 1) + entry("ab\x81KX", 2) + entry("", 0));
}

TEST(DemoPreparation, FinishingWithLoopAddsGotoCycleAndPlaysAtOnce) {
  DemoMachine d;
  d.type(PREPARE_ON_B).after(3, "{Enter}").after(7, "cat{Enter}").type("{Enter}goto demo{Enter}L");
  // The loop goes on until the student stops it.
  d.pressAt(10min, "x");
  ASSERT_TRUE(d.run().waitingForKey);
  EXPECT_EQ(d.demoFile(), entry("", 3) + entry("cat", 7) + entry("", 0) + entry("goto cycle", 0) + "\x1A");
  EXPECT_EQ(d.m.from(25, 2), "Press " + std::string(ENTER_PICTURE) + " to continue, Esc to quit");
  // Every round types cat and goto cycle again: about 15 seconds a round for ten minutes.
  int paceTones = 0;
  for (const PlayedTone& t : d.m.machine().tones()) paceTones += t.tone.frequency == 30000 ? 1 : 0;
  EXPECT_GT(paceTones, 30 * 16);
}

TEST(DemoPreparation, KeysThatCannotBePlayedBackAreRefused) {
  DemoMachine d;
  d.type(PREPARE_ON_B).type("{Enter}");
  std::string refused, row17, file;
  int beeps = 0;
  d.type("c{F1}").seeRow25(refused);
  // Refused keys do nothing: Esc does not clear the field, PgUp turns no page.
  d.type("{PgUp}{Esc}a{Tab}t{Enter}").beforeNextKey([&] {
    row17 = d.m.from(17, 2);
    beeps = d.m.beeps();
  });
  // At the continue prompt only Enter is taken: anything else is an alert and three seconds.
  d.type("x{Enter}").beforeNextKey([&] { file = d.demoFile(); }).type("x");
  ASSERT_TRUE(d.run().waitingForKey);
  EXPECT_EQ(refused, REFUSED);
  EXPECT_EQ(row17, "Right, a cat.");
  EXPECT_EQ(d.m.beeps(), beeps + 1);
  // Four refusals of three seconds each inside the time of cat; one in the prompt's.
  EXPECT_EQ(file, entry("", 0) + entry("cat", 12) + entry("", 3));
}

TEST(DemoPreparation, AnInputOverMidnightTakesTwoSeconds) {
  DemoMachine d;
  d.m.machine().clock().setTime(23, 59, 0);
  d.type(PREPARE_ON_B).type("{Enter}").after(90, "cat{Enter}");
  ASSERT_TRUE(d.run().waitingForKey);
  EXPECT_EQ(d.demoFile(), entry("", 0) + entry("cat", 2) + "\x1A");
}

TEST(DemoPreparation, AGotoDemoTypedAnyOtherWayIsRecordedAndHandsOverWhenPlayed) {
  struct Case {
    const char* typed;
    std::string recorded;
  };
  const Case cases[] = {{"goto dem{Bksp}mo", "goto dem\x08mo"}, {"GOTO DEMO", "GOTO DEMO"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    DemoMachine d;
    std::string menu;
    d.type(PREPARE_ON_B).type("{Enter}").type(c.typed).type("{Enter}").seeRow25(menu).type("N");
    // Played back, it reaches the demo control during playback: the student takes over.
    ASSERT_TRUE(d.run().waitingForKey);
    EXPECT_EQ(menu, "Press to Finish: N-Normal, L-Loop");
    EXPECT_EQ(d.demoFile(), entry("", 0) + entry(c.recorded, 0) + "\x1A");
    EXPECT_TRUE(played(d.m.machine(), "MNmbt120o2l16gfl9eeffg4e4.p1"));
    EXPECT_EQ(d.m.from(25, 2), MAIN_MENU);
  }
}

TEST(DemoControl, TheMenusLeaveWithoutADemo) {
  struct Case {
    const char* keys;
    std::string row25;  // from column 2
  };
  const Case cases[] = {
      {"x", MAIN_MENU},      // any other key: a beep and the menu again
      {"{Esc}", ""},
      {"P{Esc}", ""},        // Esc at the drive prompt
      {"Pc", DRIVE_PROMPT},  // any other key: the 256 Hz tone
      {"R{Esc}", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    DemoMachine d;
    d.type("{Enter}goto demo{Enter}").type(c.keys);
    ASSERT_TRUE(d.run().waitingForKey);
    EXPECT_EQ(d.m.from(25, 2), c.row25);
    EXPECT_FALSE(std::filesystem::exists(d.m.drive('B') / "ABC.DMO"));
    // Without a demo the question is asked again.
    EXPECT_EQ(d.m.from(1, 2), "Which animal says meow?");
  }
  DemoMachine d;
  d.type("{Enter}goto demo{Enter}Pc");
  ASSERT_TRUE(d.run().waitingForKey);
  bool refusalTone = false;
  for (const PlayedTone& t : d.m.machine().tones())
    refusalTone |= t.tone.frequency == 256 && t.tone.duration == std::chrono::microseconds(494505);
  EXPECT_TRUE(refusalTone);
}

TEST(DemoControl, ADemoThatCannotBeOpenedIsNotRun) {
  DemoMachine d;
  std::string missing, notReady;
  d.type("{Enter}goto demo{Enter}RA").seeRow25(missing);
  // Three seconds of the failure text, then the drive prompt again.
  d.beforeNextKey([&] { std::filesystem::remove_all(d.m.drive('B')); }).type("B");
  d.seeRow25(notReady).type("{Esc}");
  ASSERT_TRUE(d.run().waitingForKey);
  EXPECT_EQ(missing, DRIVE_PROMPT);
  EXPECT_EQ(notReady, DRIVE_PROMPT);
  EXPECT_EQ(d.m.from(25, 2), "");
}

TEST(DemoControl, AnExistingDemoIsReplacedOnlyWhenAskedTo) {
  DemoMachine d;
  d.writeDemoFile(entry("old", 4));
  std::string question, menu, kept;
  d.type("{Enter}goto demo{Enter}PB").seeRow25(question);
  d.type("{Esc}").seeRow25(menu).beforeNextKey([&] { kept = d.demoFile(); });
  d.type("PBP").after(5, "{Enter}");
  ASSERT_TRUE(d.run().waitingForKey);
  EXPECT_EQ(question, "Press P to Prepare new, Esc to leave");
  EXPECT_EQ(menu, MAIN_MENU);
  EXPECT_EQ(kept, entry("old", 4));
  EXPECT_EQ(d.demoFile(), entry("", 5) + "\x1A");
}

TEST(DemoControl, ADemoThatCannotBeCreatedOffersTheMenuAgain) {
  DemoMachine d;
  d.m.pc().dos.setWriteProtected('B', true);
  std::string problem, menu;
  d.type("{Enter}goto demo{Enter}PB").seeRow25(problem);
  d.type("x{Enter}").seeRow25(menu);
  d.type("PB{Esc}");
  ASSERT_TRUE(d.run().waitingForKey);
  EXPECT_EQ(problem, "Problem Writing Demo File");
  EXPECT_EQ(menu, MAIN_MENU);
  EXPECT_EQ(d.m.from(1, 2), "Which animal says meow?");
  EXPECT_FALSE(std::filesystem::exists(d.m.drive('B') / "ABC.DMO"));
}

TEST(DemoControl, ARegisteredCourseNeverOpensADemoFile) {
  DemoMachine d;
  d.writeDemoFile(entry("cat", 1));
  Presenter& p = d.m.startedUp();
  p.handover.registrationRequired = 1;
  std::string refusal;
  d.type("").seeRow25(refusal);
  const int beeps = d.m.beeps();
  ASSERT_FALSE(d.m.call("RB{Enter}", [&] { runDemoControl(p); }).waitingForKey);
  EXPECT_EQ(refusal, "Can't Demo Registered Course. Press " + std::string(ENTER_PICTURE));
  // The prompt's own beep, then a beep and the prompt again for each of R and B.
  EXPECT_EQ(d.m.beeps(), beeps + 5);
  EXPECT_FALSE(p.demo.demoPlaying || p.demo.demoPreparing);
  EXPECT_FALSE(p.demo.demoReader || p.demo.demoWriter);
}

TEST(DemoRecorder, AnEntryThatCannotBeWrittenIsLostAndPreparationGoesOn) {
  DemoMachine d;
  Presenter& p = d.m.startedUp();
  p.demo.demoPreparing = true;
  p.demo.demoWriter = std::make_unique<FieldWriter>("/dev/full", true);
  startDemoEntry(p);
  p.demo.demoKeys = "cat";
  finishDemoEntry(p);
  EXPECT_EQ(d.m.from(25, 2), "");
  EXPECT_EQ(p.demo.demoEntryCount, 0);
  EXPECT_TRUE(p.demo.demoPreparing);
  // The message stood for three seconds.
  EXPECT_GE(d.now(), 2s);
}

TEST(DemoFileName, IsTheLessonsNameOnTheDemoDrive) {
  EXPECT_EQ(demoFileNameFor("A", "BIRDS.CBT"), "A:BIRDS.DMO");
  EXPECT_EQ(demoFileNameFor("A", "BIRDS"), "A:BIRDS.DMO");
  EXPECT_EQ(demoFileNameFor("B", "ABC     .CBT"), "B:ABC     .DMO");
}

}  // namespace
}  // namespace ks::test
