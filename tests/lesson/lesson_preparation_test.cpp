// Preparing lesson sources: their states against the course drive, the lesson written, and the
// old lesson kept whole whenever the new one cannot be.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "lesson/lesson_preparation.h"
#include "platform/backends/headless/headless_pc.h"
#include "platform/error.h"
#include "tests/support/temp_folder.h"

namespace ks {
namespace {

using test::readFile;
using test::writeFile;

// Lists sources on drive A against lessons on drive B, prepares some of them, and inspects the
// folder behind drive B. HELLO and BYE differ just in their text, so one can stand for the old
// lesson and the other for the edited source. Old lessons are put in place by made, which bypasses
// the preparation being tested, and hostNames shows whether working files were left behind.
constexpr const char* HELLO = "frame text\n 1|Hello\neof\n";
constexpr const char* BYE = "frame text\n 1|Goodbye\neof\n";

// Gives each test its own machine with empty drives. The helpers reach drive B through its host
// folder, so they see names and bytes without passing through DOS.
class Preparation : public testing::Test {
 protected:
  HeadlessPc machine;
  const Dos& dos() { return machine.pc().dos; }
  std::filesystem::path b(const char* name) { return machine.drive('B') / name; }
  // Every name in drive B's folder, the hidden ones too.
  std::set<std::string> hostNames() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(machine.drive('B'))) names.insert(entry.path().filename().string());
    return names;
  }
  // Compiles the source and writes both files directly, leaving their times at the moment of the
  // call. Tests that depend on age must set the times afterwards.
  void made(const char* name, const char* source) {
    const lesson::CompiledLesson compiled = lesson::compile(source);
    writeFile(b((std::string(name) + ".CBT").c_str()), std::string(compiled.lesson.begin(), compiled.lesson.end()));
    writeFile(b((std::string(name) + ".NDX").c_str()), std::string(compiled.index.begin(), compiled.index.end()));
  }
};

// Contents are compared first and times decide the rest: SAME matches its lesson, EDITED differs
// and is newer than its lesson, OTHER differs but is older. BROKEN does not compile and FRESH has
// no lesson.
TEST_F(Preparation, SourcesAreListedWithTheirState) {
  writeFile(machine.drive('A') / "FRESH.LES", HELLO);
  writeFile(machine.drive('A') / "SAME.LES", HELLO);
  writeFile(machine.drive('A') / "EDITED.LES", BYE);
  writeFile(machine.drive('A') / "BROKEN.LES", "frame text\n 1|ok\nframe nonsense\neof\n");
  writeFile(machine.drive('A') / "NOTES.TXT", "not a source");
  made("SAME", HELLO);
  made("EDITED", HELLO);
  writeFile(machine.drive('A') / "OTHER.LES", BYE);
  made("OTHER", HELLO);
  // Whole hours between the times keep the order clear even where a file system stores them
  // coarsely.
  const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const char* source : {"EDITED.LES", "OTHER.LES"})  // both edited after their lessons were made ...
    std::filesystem::last_write_time(machine.drive('A') / source, std::filesystem::file_time_type::clock::now());
  // EDITED.CBT is now an hour older than its source, which makes the state "changed".
  std::filesystem::last_write_time(b("EDITED.CBT"), past);
  std::filesystem::last_write_time(machine.drive('A') / "OTHER.LES", past - std::chrono::hours(1));  // ... but this one not

  const std::vector<LessonSource> sources = listLessonSources(dos(), 'A', 'B');
  // NOTES.TXT is not counted, and the size is asserted first because the checks below use fixed
  // positions.
  ASSERT_EQ(sources.size(), 5u);
  std::string states;
  for (const LessonSource& s : sources) states += s.sourceFile + " " + std::string(stateName(s.state)) + "\n";
  EXPECT_EQ(states, "BROKEN.LES error\nEDITED.LES changed\nFRESH.LES new\nOTHER.LES lesson newer\nSAME.LES up to date\n");
  EXPECT_EQ(sources[0].fault.substr(0, 8), "line 3: ");
  // Position 4 is SAME, which has a lesson and so a time; position 2 is FRESH, which has none.
  EXPECT_TRUE(sources[4].lessonTime.has_value());
  EXPECT_FALSE(sources[2].lessonTime.has_value());
}

TEST_F(Preparation, WritesTheLessonAndLeavesNothingBeside) {
  made("INTRO", HELLO);
  writeFile(machine.drive('A') / "INTRO.LES", BYE);
  const std::vector<LessonSource> sources = listLessonSources(dos(), 'A', 'B');
  // The folder holds one source, so it is at position 0; at() throws if the listing came back
  // empty.
  const PreparedLesson done = prepareLessonSource(dos(), 'A', sources.at(0), 'B');
  EXPECT_TRUE(done.written);
  const lesson::CompiledLesson expected = lesson::compile(BYE);
  EXPECT_EQ(readFile(b("INTRO.CBT")), std::string(expected.lesson.begin(), expected.lesson.end()));
  EXPECT_EQ(readFile(b("INTRO.NDX")), std::string(expected.index.begin(), expected.index.end()));
  // The hidden names count too, so a working file left beside the lesson would show here.
  EXPECT_EQ(hostNames(), (std::set<std::string>{"INTRO.CBT", "INTRO.NDX"}));
  EXPECT_EQ(listLessonSources(dos(), 'A', 'B').at(0).state, SourceState::UpToDate);
}

TEST_F(Preparation, AMistakeInTheSourceWritesNothing) {
  made("INTRO", HELLO);
  const std::string before = readFile(b("INTRO.CBT"));
  // "0x" is not a line number, so the third line is the mistake. The older lesson must keep its
  // bytes.
  const PreparedLesson done = prepareSource("frame text\n 1|Hi\n 0x|bad\neof\n", "INTRO", dos(), 'B');
  EXPECT_FALSE(done.written);
  ASSERT_TRUE(done.sourceError);
  EXPECT_EQ(done.errorLine, 3);
  EXPECT_EQ(readFile(b("INTRO.CBT")), before);
}

TEST_F(Preparation, TheOldLessonStaysWholeWhenTheNewOneCannotBeWritten) {
  made("INTRO", HELLO);
  const std::string lessonBefore = readFile(b("INTRO.CBT"));
  const std::string indexBefore = readFile(b("INTRO.NDX"));

  // This goes through the machine because dos() hands out a const reference, which cannot change
  // the protection.
  machine.pc().dos.setWriteProtected('B', true);
  try {
    prepareSource(BYE, "INTRO", dos(), 'B');
    // A non-fatal failure lets the test go on to lift the protection and compare the files.
    ADD_FAILURE() << "a write-protected diskette was written";
  } catch (const SystemError& error) {
    EXPECT_EQ(error.code(), ERR_WRITE_PROTECTED);
  }
  // The protection has to be off again before the preparation further down, which is expected to
  // write.
  machine.pc().dos.setWriteProtected('B', false);

  EXPECT_EQ(readFile(b("INTRO.CBT")), lessonBefore);
  EXPECT_EQ(readFile(b("INTRO.NDX")), indexBefore);
  EXPECT_EQ(hostNames(), (std::set<std::string>{"INTRO.CBT", "INTRO.NDX"}));

  // A preparation killed half way left its new files, which nobody holds any more: the next
  // preparation of the lesson takes them away.
  writeFile(b(".INTRO.CBT.lab2-4711-0.new"), "half a lesson");
  // In lower case, so the cleanup must recognise the lesson's leftovers whatever their case.
  writeFile(b(".intro.ndx.lab2-4711-0.new"), "half an index");
  EXPECT_TRUE(prepareSource(BYE, "INTRO", dos(), 'B').written);
  EXPECT_EQ(hostNames(), (std::set<std::string>{"INTRO.CBT", "INTRO.NDX"}));
}

}  // namespace
}  // namespace ks
