// The lesson files on disk: what compileToDrive and the kslesson program leave in a folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "tools/lesson/lesson_compiler.h"
#include "tools/lesson/lesson_tool.h"
#include "tests/support/temp_folder.h"

namespace ks::lesson {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempFolder;
using test::writeFile;

// Compiles small lessons into temporary folders and checks which files appear, under which names
// and with which bytes. The first tests call the compiler's library function directly and expect
// exceptions for bad names or source. The later ones run the command-line program in-process
// through runTool, and read its exit status, its two text streams and the files it left behind.
constexpr const char* SMALL_LESSON = "width 40\nlabel start\nframe text\n1|Hello\neof\n";

// A directory is listed in no set order, so the names are sorted to be comparable. The sort is by
// bytes, which puts upper case first: Abc.Ndx comes before abc.cbt.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Turns the compiler's byte vector into the string type that readFile results are compared with.
std::string bytesOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(CompileToDrive, WritesTheLessonAndItsIndexUnderTheUpperCaseName) {
  TempFolder drive;
  CompiledLesson compiled = compileToDrive(SMALL_LESSON, drive.path(), "abc");
  EXPECT_EQ(namesIn(drive.path()), (std::vector<std::string>{"ABC.CBT", "ABC.NDX"}));
  EXPECT_EQ(readFile(drive.path() / "ABC.CBT"), bytesOf(compiled.lesson));
  EXPECT_EQ(readFile(drive.path() / "ABC.NDX"), bytesOf(compiled.index));
}

TEST(CompileToDrive, ReplacesTheLessonWhateverTheCaseOfItsName) {
  TempFolder drive;
  writeFile(drive.path() / "abc.cbt", "old");
  writeFile(drive.path() / "Abc.Ndx", "old");
  compileToDrive(SMALL_LESSON, drive.path(), "ABC");
  // The old files keep their own spelling and no ABC.CBT appears beside them. Two names differing
  // only in case would be one name to DOS.
  EXPECT_EQ(namesIn(drive.path()), (std::vector<std::string>{"Abc.Ndx", "abc.cbt"}));
  // Three records of the 40 bytes set by the width line, 120 in all, so the three bytes of "old"
  // are gone.
  EXPECT_EQ(readFile(drive.path() / "abc.cbt").size(), 3 * 40u);
}

TEST(CompileToDrive, RefusesNamesThatAreNotDosNameParts) {
  TempFolder drive;
  // Covers the empty name, one of nine characters, path separators, a dot, a blank and a drive
  // prefix. A name with a separator could otherwise put the lesson outside the given folder.
  for (const char* name : {"", "NINECHARS", "../ABC", "A/B", "A.B", "A B", "C:ABC"}) {
    EXPECT_THROW(compileToDrive(SMALL_LESSON, drive.path(), name), std::invalid_argument) << name;
  }
  // Must come before the accepted name below, which does write files.
  EXPECT_TRUE(namesIn(drive.path()).empty());
  EXPECT_NO_THROW(compileToDrive(SMALL_LESSON, drive.path(), "A$B-1_~"));
}

// The error has to come before any file is created, so that a failed compile leaves no empty or
// partial lesson.
TEST(CompileToDrive, BadSourceWritesNothing) {
  TempFolder drive;
  EXPECT_THROW(compileToDrive("frame essay\n", drive.path(), "ABC"), SourceError);
  EXPECT_TRUE(namesIn(drive.path()).empty());
}

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the program without starting a process. The views in args point into words, which is taken
// by value and so outlives the call.
ToolRun runTool(std::vector<std::string> words) {
  std::vector<std::string_view> args(words.begin(), words.end());
  std::ostringstream out, err;
  int status = runLessonTool(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(LessonTool, CompilesAndDumpsBackToSourceThatGivesTheSameFiles) {
  TempFolder folder;
  writeFile(folder.path() / "intro.lesson", SMALL_LESSON);
  ToolRun compiled = runTool({"compile", (folder.path() / "intro.lesson").string(), (folder.path() / "INTRO.CBT").string()});
  EXPECT_EQ(compiled.status, 0) << compiled.err;
  EXPECT_EQ(compiled.err, "");
  std::string lesson = readFile(folder.path() / "INTRO.CBT");
  std::string index = readFile(folder.path() / "INTRO.NDX");

  ToolRun dumped = runTool({"dump", (folder.path() / "INTRO.CBT").string(), (folder.path() / "again.lesson").string()});
  EXPECT_EQ(dumped.status, 0) << dumped.err;
  // Without a second path, dump prints to the output stream the same text it would write to a
  // file.
  ToolRun printed = runTool({"dump", (folder.path() / "INTRO.CBT").string()});
  EXPECT_EQ(printed.out, readFile(folder.path() / "again.lesson"));

  runTool({"compile", (folder.path() / "again.lesson").string(), (folder.path() / "AGAIN.CBT").string()});
  // The compiled files are compared rather than the two sources, because a dump may word the same
  // lesson differently.
  EXPECT_EQ(readFile(folder.path() / "AGAIN.CBT"), lesson);
  EXPECT_EQ(readFile(folder.path() / "AGAIN.NDX"), index);
}

TEST(LessonTool, ReportsTheSourceLineOfAMistakeAndWritesNoLesson) {
  TempFolder folder;
  fs::path source = folder.path() / "bad.lesson";
  writeFile(source, "frame text\n1|x\nfinish\n");
  ToolRun run = runTool({"compile", source.string(), (folder.path() / "BAD.CBT").string()});
  EXPECT_EQ(run.status, 1);
  // The unknown statement is the third line of the source, hence the 3 after the path.
  EXPECT_EQ(run.err, source.string() + ":3: unknown statement \"finish\"\n");
  EXPECT_FALSE(fs::exists(folder.path() / "BAD.CBT"));
}

TEST(LessonTool, PrintsWarningsAndStillWritesTheLesson) {
  TempFolder folder;
  fs::path source = folder.path() / "open.lesson";
  // The source has no eof line. That earns a warning only, so the status stays 0 and the lesson is
  // written.
  writeFile(source, "frame text\n1|x\n");
  ToolRun run = runTool({"compile", source.string(), (folder.path() / "OPEN.CBT").string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("warning: the lesson has no eof record"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::exists(folder.path() / "OPEN.CBT"));
}

TEST(LessonTool, DumpNeedsTheIndexBesideTheLesson) {
  TempFolder folder;
  writeFile(folder.path() / "LONE.CBT", std::string(80, ' '));
  ToolRun run = runTool({"dump", (folder.path() / "LONE.CBT").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no index"), std::string::npos) << run.err;
  writeFile(folder.path() / "lone.ndx", std::string(128, '\0'));  // found whatever its case
  EXPECT_EQ(runTool({"dump", (folder.path() / "LONE.CBT").string()}).status, 0);
}

TEST(LessonTool, WrongCommandLineShowsUsage) {
  // No words at all, a compile without its target, and an unknown command. Each gives status 2,
  // which sets a wrong command line apart from the status 1 of work that failed.
  for (const auto& words : std::vector<std::vector<std::string>>{{}, {"compile", "x"}, {"build", "a", "b"}}) {
    ToolRun run = runTool(words);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage: kslesson compile SOURCE LESSON.CBT"), std::string::npos);
  }
}

}  // namespace
}  // namespace ks::lesson
