// Course chaining: a feedback block hands the student to the next course program with the chain
// file, and a presenter started with a chain file on the lesson drive resumes the lesson from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dos/exec_starter.h"
#include "presenter/chain/chain_state.h"
#include "tests/presenter/support/presenter_machine.h"
#include "tests/presenter/support/shown_frame.h"

namespace ks::test {
namespace {

using namespace std::chrono_literals;

// The question's frame starts at record 57 (its header is record 58, where the second label
// points) and the frame after it at record 60.
std::string birdsLesson(std::string_view advancedLine) {
  std::string lesson = "label-at 30 first\nframe text\n";
  for (int n = 0; n < 56; ++n) lesson += "1|The birds of the garden.\n";
  lesson += "label second\nframe question\n16|robin\n26|" + std::string(advancedLine) + "\nframe text\n";
  return lesson + "1|After the chain\neof\n";
}
constexpr std::string_view TO_THE_ANSWER = "{Enter}robin{Enter}";

struct Birds {
  explicit Birds(std::string_view advancedLine = "b:NEXT") : m("", handover()) {
    m.writeProgramFiles();
    m.writeLesson(birdsLesson(advancedLine), 'B', "BIRDS");
    writeFile(m.drive('B') / "NEXT.EXE", "the next course program");
  }
  static HandoverRecord handover() {
    HandoverRecord record = monoHandover();
    record.lessonPath = "B:BIRDS.CBT";
    return record;
  }
  std::string chainFile() const { return readFile(m.drive('B') / "CBTCHAIN.CAI"); }
  bool chainFileThere() const { return std::filesystem::exists(m.drive('B') / "CBTCHAIN.CAI"); }
  PresenterMachine m;
};

TEST(Chain, TheChainFileTellsWhereTheStudentWasAndTheNextProgramStarts) {
  Birds birds;
  Presenter& p = birds.m.startedUp();
  p.stats.counters[LESSONS_FINISHED] = 1;
  const Ending ending = birds.m.call(TO_THE_ANSWER, [&] { frameCycle(p); });
  ASSERT_TRUE(ending.started) << birds.m.screenText();
  EXPECT_EQ(*ending.started, birds.m.pc().dos.resolve("B:NEXT.EXE"));
  // Shown: one text frame (counter 4) and one question (1), answered right (6).
  EXPECT_EQ(birds.chainFile(),
            "BIRDS.CBT,second, 57, 60, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,nodemo,, 0\r\n\x1A");
}

TEST(Chain, TheProgramIsNamedByTheLineWithoutItsBlanks) {
  for (std::string_view line : {"b:NE XT", "B:NEXT", "b:next", "b: N E X T"}) {
    SCOPED_TRACE(line);
    Birds birds(line);
    const Ending ending = birds.m.run(TO_THE_ANSWER);
    ASSERT_TRUE(ending.started) << birds.m.screenText();
    EXPECT_EQ(ending.started->filename(), "NEXT.EXE");
    EXPECT_TRUE(birds.chainFileThere());
  }
}

TEST(Chain, TheDemoUnderWayIsCarriedAfterTheCounters) {
  struct Case {
    bool playing, preparing;
    const char* tail;
  };
  const Case cases[] = {{true, false, ",demo,A:BIRDS.DMO, 4\r\n\x1A"}, {false, true, ",prep,A:BIRDS.DMO, 4\r\n\x1A"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail + 1);
    Birds birds;
    Presenter& p = showFirstFrame(birds.m);
    p.demo.demoPlaying = c.playing;
    p.demo.demoPreparing = c.preparing;
    p.demo.demoFileName = "A:BIRDS.DMO";
    p.demo.demoEntryCount = 4;
    ASSERT_TRUE(birds.m.call("", [&] { runChain(p, "b:NEXT"); }).started);
    EXPECT_TRUE(birds.chainFile().ends_with(c.tail)) << birds.chainFile();
  }
}

// The course program is told where the chain file is, wherever the machine keeps it.
TEST(Chain, TheMachineMayKeepTheChainFileOnADriveOfItsOwn) {
  {
    Birds birds;
    const Ending ending = birds.m.run(TO_THE_ANSWER);
    EXPECT_EQ(ending.environment, (ProgramEnvironment{{"KESTRUNE_CHAIN_FILE", (birds.m.drive('B') / "CBTCHAIN.CAI").string()}}));
  }
  Birds birds;
  birds.m.machine().config().chainDrive = 'A';
  const Ending ending = birds.m.run(TO_THE_ANSWER);
  ASSERT_TRUE(ending.started);
  EXPECT_EQ(ending.environment, (ProgramEnvironment{{"KESTRUNE_CHAIN_FILE", (birds.m.drive('A') / "CBTCHAIN.CAI").string()}}));
  EXPECT_FALSE(birds.chainFileThere());
  const std::string written = readFile(birds.m.drive('A') / "CBTCHAIN.CAI");
  EXPECT_TRUE(written.starts_with("BIRDS.CBT,second, 57, 60,")) << written;

  // The next start takes it from there: the lesson goes on after the chained question.
  ASSERT_TRUE(birds.m.run("").waitingForKey);
  EXPECT_EQ(birds.m.from(1, 2), "After the chain");
  EXPECT_FALSE(std::filesystem::exists(birds.m.drive('A') / "CBTCHAIN.CAI"));
}

// The clock of a PC that counts how long row 25 shows a text while the program waits.
class WatchingClock : public Clock {
 public:
  WatchingClock(HeadlessPc& machine, std::string watched) : machine_(machine), watched_(std::move(watched)) {}
  std::chrono::milliseconds timeOfDay() override { return machine_.clock().timeOfDay(); }
  CalendarDate today() override { return machine_.clock().today(); }
  std::chrono::milliseconds steady() override { return machine_.clock().steady(); }
  void sleep(std::chrono::milliseconds duration) override {
    if (machine_.row(25).find(watched_) != std::string::npos) {
      shownFor += duration;
      if (column == 0) {
        column = static_cast<int>(machine_.row(25).find(watched_)) + 1;
        colours = machine_.attribute(25, column);
      }
    }
    machine_.clock().sleep(duration);
  }
  std::chrono::milliseconds shownFor{0};
  int column = 0;
  std::uint8_t colours = 0;

 private:
  HeadlessPc& machine_;
  std::string watched_;
};

// The whole presenter run on the machine's PC with another clock, or another program starter.
Ending runWith(PresenterMachine& m, std::string_view keys, Clock* clock, ProgramStarter* starter = nullptr) {
  Pc& base = m.machine().pc();
  Pc pc{base.config, base.console, base.keyboard, clock ? *clock : base.clock, base.speaker, base.dos, base.bios,
        starter ? *starter : base.starter, base.serial};
  m.machine().keys(keys);
  return runUntilEnding([&] { runPresenter(pc); });
}

TEST(Chain, AProgramThatCannotBeFoundIsSaidAndTheLessonGoesOn) {
  struct Case {
    const char* name;
    const char* line;
    const char* target;
    std::function<void(Birds&)> damage;
  };
  const Case cases[] = {
      {"missing", "b:NEXT", "B:NEXT.EXE", [](Birds& b) { std::filesystem::remove(b.m.drive('B') / "NEXT.EXE"); }},
      {"outside the drive", "b:../NEXT", "B:../NEXT.EXE",
       [](Birds& b) { writeFile(b.m.machine().home() / "NEXT.EXE", "not a course program"); }},
      {"the chain file cannot be written", "b:NEXT", "B:NEXT.EXE",
       [](Birds& b) { b.m.pc().dos.setWriteProtected('B', true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Birds birds(c.line);
    c.damage(birds);
    const std::string said = "Cannot Chain to " + std::string(c.target) + " ";
    WatchingClock clock(birds.m.machine(), said);
    const Ending ending = runWith(birds.m, TO_THE_ANSWER, &clock);
    ASSERT_TRUE(ending.waitingForKey) << birds.m.screenText();
    EXPECT_GE(clock.shownFor, 2s);
    EXPECT_LE(clock.shownFor, 3s);
    EXPECT_EQ(clock.colours, REVERSE);
    // The row is clear again and the question waits for Enter to go on.
    EXPECT_EQ(birds.m.row(25).find("Cannot"), std::string::npos);
    EXPECT_EQ(birds.m.from(25, 68), "Press " + std::string(ENTER_PICTURE));
    EXPECT_FALSE(birds.chainFileThere());
    EXPECT_TRUE(birds.m.machine().starts().empty());
    // Enter goes on to the next frame.
    ASSERT_TRUE(runWith(birds.m, std::string(TO_THE_ANSWER) + "{Enter}", nullptr).waitingForKey);
    EXPECT_EQ(birds.m.from(1, 2), "After the chain");
  }
}

TEST(Chain, AProgramThatWillNotRunEndsTheLessonOnTheChainFailureScreen) {
  Birds birds;  // NEXT.EXE is there but cannot be run
  ExecStarter starter;
  WatchingClock clock(birds.m.machine(), "Cannot Chain to B:NEXT.EXE ");
  ASSERT_TRUE(runWith(birds.m, TO_THE_ANSWER, &clock, &starter).waitingForKey);
  EXPECT_GE(clock.shownFor, 2s);
  EXPECT_EQ(birds.m.from(1, 2), "Kestrune cannot start the next course");
  EXPECT_EQ(birds.m.from(2, 3), "program.  I can't continue.");
  EXPECT_EQ(birds.m.from(20, 22), "Press " + std::string(ENTER_PICTURE) + " to continue.");
  EXPECT_FALSE(birds.chainFileThere());

  birds.m.pc().bios.setRunState(2);
  const Ending ending = runWith(birds.m, std::string(TO_THE_ANSWER) + "{Enter}", nullptr, &starter);
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(birds.m.runState(), 0);
  EXPECT_TRUE(birds.m.machine().starts().empty());
}

// A presenter started by a course program that left its chain file on the lesson drive.
struct Resumed {
  explicit Resumed(std::string_view chainFile, std::string_view lesson = THREE_FRAMES) {
    m.prepare(lesson);
    writeFile(m.drive('B') / "CBTCHAIN.CAI", chainFile);
  }
  std::string chainFile() const { return readFile(m.drive('B') / "CBTCHAIN.CAI"); }
  bool chainFileThere() const { return std::filesystem::exists(m.drive('B') / "CBTCHAIN.CAI"); }
  PresenterMachine m;
};

std::string chainLine(std::string_view frame, std::string_view record, std::string_view counters = "") {
  std::string line = "ABC     .CBT,none," + std::string(frame) + "," + std::string(record);
  for (int k = 1; k <= COUNTERS; ++k) line += k <= static_cast<int>(counters.size()) ? std::string(", ") + counters[k - 1] : ", 0";
  return line + "\r\n\x1A";
}

TEST(ChainResume, TheLessonGoesOnWhereTheChainFileSays) {
  struct Case {
    const char* frame;
    const char* record;
    const char* shown;
  };
  // The frames of THREE_FRAMES start at records 0, 3 and 6.
  const Case cases[] = {
      {" 0", " 3", "Second frame"}, {" 6", " 0", "Third frame"}, {" 3", " 6", "Third frame"},
      {" 0", " 0", "First frame"},  {"-3", " 0", "First frame"}, {" 3", "-6", "First frame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.frame) + "," + c.record);
    Resumed resumed(chainLine(c.frame, c.record));
    ASSERT_TRUE(resumed.m.run("").waitingForKey);
    EXPECT_EQ(resumed.m.from(1, 2), c.shown);
    EXPECT_FALSE(resumed.chainFileThere());
  }
}

constexpr std::string_view LAST_QUESTION = R"(frame text
1|First frame
gen
frame question
1|The last question
16|robin
eof
)";

TEST(ChainResume, TheSummaryCountsTheQuestionsOfTheWholeChain) {
  // Before the chain: two questions (counter 1), one of them right (counter 6), one text frame (counter 4).
  Resumed resumed(chainLine(" 0", " 3", "200101"), LAST_QUESTION);
  ASSERT_TRUE(resumed.m.run("robin{Enter}{Enter}").waitingForKey);
  EXPECT_EQ(resumed.m.from(12, 27), "Number Correct  =   2");
  EXPECT_EQ(resumed.m.from(14, 27), "Number Questions =  3");
  EXPECT_EQ(resumed.m.from(16, 27), "         Score =  67  %");
}

TEST(ChainResume, AChainFileThatCannotBeReadWholeChangesNothingAndStays) {
  const std::string complete = chainLine(" 0", " 3", "200101");
  std::string tooLarge = complete;
  tooLarge.replace(tooLarge.find(", 2,"), 3, ", 99999");  // not a 16-bit counter
  const std::string cases[] = {
      complete.substr(0, complete.rfind(',')) + "\r\n\x1A",  // 20 fields
      "ABC     .CBT,none, 0, 3, 2, 0, 0, 1\x1A",
      chainLine(" 0", "1e999", "200101"),
      tooLarge,
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    Resumed resumed(bytes, LAST_QUESTION);
    ASSERT_TRUE(resumed.m.run("{Enter}robin{Enter}{Enter}").waitingForKey);
    // The lesson ran from its first frame and counted only its own question.
    EXPECT_EQ(resumed.m.from(12, 27), "Number Correct  =   1");
    EXPECT_EQ(resumed.m.from(14, 27), "Number Questions =  1");
    EXPECT_EQ(resumed.chainFile(), bytes);
  }
}

}  // namespace
}  // namespace ks::test
