// A demonstration carried across a course chain: the demo under way goes into the chain file
// after its 21 fields, and the presenter that the course program starts again plays on after the
// entries already played, or records after the entries already recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/presenter/support/demo_machine.h"

namespace ks::test {
namespace {

// The first question chains to NEXT.EXE when it is answered right.
constexpr std::string_view CHAINED_LESSON = R"(frame text
1|Welcome to birds
gen
label quiz
frame question
1|Which bird has a red breast?
16|robin
26|b:NEXT
51|No.
gen
frame question
1|Which bird sings at night?
16|nightingale
29|Right, the nightingale.
51|No.
gen
frame text
1|That is all
eof
)";

struct ChainedDemo {
  ChainedDemo() { writeFile(d.m.drive('B') / "NEXT.EXE", "the next course program"); }
  std::string chainFile() const { return readFile(d.m.drive('B') / "CBTCHAIN.CAI"); }
  bool chainFileThere() const { return std::filesystem::exists(d.m.drive('B') / "CBTCHAIN.CAI"); }
  DemoMachine d{CHAINED_LESSON};
};

// The course program hands the chain file back as it found it, and starts KSPLAY again.
TEST(ChainDemo, APreparationRecordsOnAfterTheEntriesRecordedBeforeTheChain) {
  ChainedDemo c;
  // From the first question: the demo control, prepare on drive B; the lesson starts again.
  c.d.type("{Enter}goto demo{Enter}PB").after(3, "{Enter}").after(5, "robin{Enter}");
  const Ending chained = c.d.run();
  ASSERT_TRUE(chained.started) << c.d.m.screenText();
  EXPECT_EQ(chained.started->filename(), "NEXT.EXE");
  EXPECT_TRUE(c.chainFile().ends_with(",prep,B:ABC     .DMO, 2\r\n\x1A")) << c.chainFile();

  c.d.after(4, "nightingale{Enter}");
  ASSERT_TRUE(c.d.run().waitingForKey) << c.d.m.screenText();
  EXPECT_EQ(c.d.m.from(1, 2), "Which bird sings at night?");
  EXPECT_FALSE(c.chainFileThere());
  // One demo of the whole course, readable to its last entry.
  const std::string demo = c.d.demoFile();
  EXPECT_EQ(demo.substr(0, demo.find('\x1A')), entry("", 3) + entry("robin", 5) + entry("nightingale", 4));
}

TEST(ChainDemo, APlaybackPlaysOnAfterTheEntriesPlayedBeforeTheChain) {
  ChainedDemo c;
  c.d.writeDemoFile(entry("", 0) + entry("robin", 0) + entry("nightingale", 0) + entry("", 0) + "\x1A");
  c.d.type("{Enter}goto demo{Enter}RB");
  ASSERT_TRUE(c.d.run().started) << c.d.m.screenText();
  EXPECT_TRUE(c.chainFile().ends_with(",demo,B:ABC     .DMO, 2\r\n\x1A")) << c.chainFile();

  // Back from the course program, the show goes on by itself to the end of the lesson: the third
  // entry answers the second question, and the file's end ends the lesson, whose summary waits
  // for the student.
  const Ending ending = c.d.pressAt(c.d.now() + std::chrono::hours(10), "{Enter}").run();
  ASSERT_TRUE(ending.started) << c.d.m.screenText();
  EXPECT_EQ(ending.started->filename(), "KSMENU.EXE");
  EXPECT_EQ(c.d.m.from(12, 27), "Number Correct  =   2");
  EXPECT_FALSE(c.chainFileThere());
}

// A chain file from another course program: field 3 "demo" without the demo fields, or a demo
// word naming a file that is not a demo.
TEST(ChainDemo, ADemoThatCannotGoOnLeavesTheLessonWithoutOne) {
  const std::string counters = ", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0";
  struct Case {
    const char* name;
    std::string chainFile;
    const char* row3;  // what the resume says, from column 2
    const char* keys;  // to go on from there and answer the second question
  };
  const Case cases[] = {
      {"field 3 asks for a demo", "ABC     .CBT,none,demo, 9" + counters + "\r\n\x1A", "Cannot find the demo file", "{Enter}nightingale{Enter}"},
      {"a demo file that is not there", "ABC     .CBT,none, 3, 9" + counters + ",demo,B:GONE.DMO, 2\r\n", "Cannot find the demo file", "{Esc}nightingale{Enter}"},
      {"a preparation into another file", "ABC     .CBT,none, 3, 9" + counters + ",prep,A:VARS, 0\r\n", "", "nightingale{Enter}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChainedDemo chained;
    writeFile(chained.d.m.drive('A') / "VARS", "1,1,44,28,7,0,0,22,1\r\n");
    writeFile(chained.d.m.drive('B') / "CBTCHAIN.CAI", c.chainFile);
    std::string row3;
    chained.d.beforeNextKey([&] { row3 = chained.d.m.from(3, 2); }).type(c.keys);
    ASSERT_TRUE(chained.d.run().waitingForKey) << chained.d.m.screenText();
    EXPECT_EQ(row3, c.row3);
    // The lesson goes on from the chain with the student at the keys.
    EXPECT_EQ(chained.d.m.from(17, 2), "Right, the nightingale.");
    EXPECT_EQ(readFile(chained.d.m.drive('A') / "VARS"), "1,1,44,28,7,0,0,22,1\r\n");
  }
}

}  // namespace
}  // namespace ks::test
