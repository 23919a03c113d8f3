// The kslesson program: what it leaves in a folder, and what it says.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "lesson/lesson_compiler.h"
#include "tests/support/temp_folder.h"
#include "tools/lesson/lesson_tool.h"

namespace ks::lesson {
namespace {

namespace fs = std::filesystem;
using test::namesIn;
using test::readFile;
using test::TempFolder;
using test::writeFile;

// Runs the command-line lesson program in-process and checks its exit status, its two text streams
// and the files left in a fresh temporary folder. A run goes from a written source file through
// runTool to a result whose messages are mostly compared whole, so a change of wording or order
// shows up here. Status 0 covers runs with warnings, 1 means the work was refused or failed, and 2
// a wrong command line. Refused compiles are also checked for leaving no lesson behind.
constexpr const char* SMALL_LESSON = "width 40\nlabel start\nframe text\n1|Hello\neof\n";

// The result of one run; out holds reports and dumped source, err the warnings, errors and usage.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// The views in args point into words, which is held by value until the call returns, so callers
// may pass temporaries.
ToolRun runTool(std::vector<std::string> words) {
  std::vector<std::string_view> args(words.begin(), words.end());
  std::ostringstream out, err;
  int status = runLessonTool(args, out, err);
  return {status, out.str(), err.str()};
}

// Goes from source to lesson, to dumped source, to a second lesson. The two lessons and their
// indexes must match byte for byte, while the dumped text itself need not equal the first source.
TEST(LessonTool, CompilesAndDumpsBackToSourceThatGivesTheSameFiles) {
  TempFolder folder;
  writeFile(folder.path() / "intro.lesson", SMALL_LESSON);
  ToolRun compiled = runTool({"compile", (folder.path() / "intro.lesson").string(), (folder.path() / "INTRO.CBT").string()});
  EXPECT_EQ(compiled.status, 0) << compiled.err;
  EXPECT_EQ(compiled.err, "");
  std::string lesson = readFile(folder.path() / "INTRO.CBT");
  std::string index = readFile(folder.path() / "INTRO.NDX");

  // With a second path dump writes the source to that file; with the lesson alone it prints the
  // same text.
  ToolRun dumped = runTool({"dump", (folder.path() / "INTRO.CBT").string(), (folder.path() / "again.lesson").string()});
  EXPECT_EQ(dumped.status, 0) << dumped.err;
  ToolRun printed = runTool({"dump", (folder.path() / "INTRO.CBT").string()});
  EXPECT_EQ(printed.out, readFile(folder.path() / "again.lesson"));

  runTool({"compile", (folder.path() / "again.lesson").string(), (folder.path() / "AGAIN.CBT").string()});
  EXPECT_EQ(readFile(folder.path() / "AGAIN.CBT"), lesson);
  EXPECT_EQ(readFile(folder.path() / "AGAIN.NDX"), index);
}

TEST(LessonTool, ReportsTheSourceLineOfAMistakeAndWritesNoLesson) {
  TempFolder folder;
  fs::path source = folder.path() / "bad.lesson";
  writeFile(source, "frame text\n1|x\nfinish\n");
  ToolRun run = runTool({"compile", source.string(), (folder.path() / "BAD.CBT").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, source.string() + ":3: unknown statement \"finish\"\n");
  EXPECT_FALSE(fs::exists(folder.path() / "BAD.CBT"));
}

TEST(LessonTool, PrintsWarningsAndStillWritesTheLesson) {
  TempFolder folder;
  fs::path source = folder.path() / "open.lesson";
  writeFile(source, "frame text\n1||a~b\n25|!\neof\n");
  ToolRun run = runTool({"compile", source.string(), (folder.path() / "OPEN.CBT").string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, source.string() + ":2: warning: the text holds the terminator \"~\": the presenter cuts "
                                       "the line there\n");
  EXPECT_TRUE(fs::exists(folder.path() / "OPEN.CBT"));
}

// What the presenter would refuse, or run otherwise than written: every finding in line order,
// the errors stopping the write unless --force is given.
TEST(LessonTool, ErrorsOfTheCheckStopTheWriteUnlessForced) {
  TempFolder folder;
  fs::path source = folder.path() / "faulty.lesson";
  writeFile(source, "frame question\n1|Q\n16|yes\n27|nowhere\n41|no\n50|over\ngen\nlabel over\nframe text\n1|Done\n");
  const fs::path lesson = folder.path() / "FAULTY.CBT";
  ToolRun run = runTool({"compile", source.string(), lesson.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  const std::string s = source.string();
  EXPECT_EQ(run.err,
            s + ": error: The presenter stops here with \"contains unusable information\": the lesson runs past its end without \"eof\".\n" +
                s + ": warning: the lesson has no eof record: the presenter refuses it when it reads past the end\n" +
                s + ":4: error: The question frame branches to \"nowhere\", a label the index lacks.\n" +
                s + ":6: error: Line 50 is the finish line of the first wrong-answer block (lines 46-53), yet it names the "
                    "label \"over\": only the branch line, 49, goes to a label, and a set finish line keeps the block from taking it.\n"
                    "kslesson: " + lesson.string() + " not written: 3 errors (kslesson compile --force writes it all the same)\n");
  // Neither the lesson nor its index may appear, so the source is still alone in the folder.
  EXPECT_TRUE(namesIn(folder.path()) == std::vector<std::string>{"faulty.lesson"});

  // The same source and the same errors: with --force they no longer affect the status.
  run = runTool({"compile", "--force", source.string(), lesson.string()});
  EXPECT_EQ(run.status, 0);
  // rfind with position 0 can match only at the very start, so this tests for a prefix.
  EXPECT_EQ(run.out.rfind("wrote " + lesson.string(), 0), 0u) << run.out;
  EXPECT_TRUE(fs::exists(lesson));
}

TEST(LessonTool, EveryMistakeOfTheSourceIsListedAtOnce) {
  TempFolder folder;
  fs::path source = folder.path() / "bad.lesson";
  writeFile(source, "width 10\nframe text\n1|far too long for ten\nframe essay\n2|x\nlabel much-too-long-a-label\nfinish\neof\n");
  ToolRun run = runTool({"compile", source.string(), (folder.path() / "BAD.CBT").string()});
  EXPECT_EQ(run.status, 1);
  const std::string s = source.string();
  EXPECT_EQ(run.err, s + ":3: the text is longer than the 8 characters a record of width 10 holds\n" + s +
                         ":4: unknown frame kind \"essay\": text, question, truefalse, matching\n" + s +
                         ":6: the label is longer than the label field (14 characters)\n" + s +
                         ":7: unknown statement \"finish\"\n");
  EXPECT_FALSE(fs::exists(folder.path() / "BAD.CBT"));
}

TEST(LessonTool, SaysWhatItWroteInOneLine) {
  TempFolder folder;
  fs::path source = folder.path() / "two.lesson";
  writeFile(source, "width 40\nlabel one\nframe text\n1|a\nlabel two\nframe question\n1|b\n16|b\neof\n");
  fs::path lesson = folder.path() / "TWO.CBT";
  ToolRun run = runTool({"compile", source.string(), lesson.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The index takes the lesson's name with the extension NDX, and both paths are reported.
  EXPECT_EQ(run.out, "wrote " + lesson.string() + " and " + (folder.path() / "TWO.NDX").string() +
                         ": 2 frames, 2 labels, width 40\n");

  // Covers the singular "1 frame" beside the plural "0 labels", and a width of 0, which is
  // reported with the 80 it is read as. The run also replaces the lesson written just before.
  writeFile(source, "width 0\nframe text\n1|a\neof\n");
  EXPECT_EQ(runTool({"compile", source.string(), lesson.string()}).out,
            "wrote " + lesson.string() + " and " + (folder.path() / "TWO.NDX").string() +
                ": 1 frame, 0 labels, width 0 (read as 80)\n");
}

// The name the lesson is written to, as the front end's chooser would list it.
struct NameCase {
  const char* given;
  // Sought anywhere in the error text, so a case may quote just the part of the message it is
  // about.
  const char* says;  // empty: written, under the names below
  const char* lesson = "";
  const char* index = "";
};

TEST(LessonTool, LessonNamesAreCheckedAsDosNamesAndWrittenInUpperCase) {
  // VERYLONGNAME has 12 characters and would be cut to its first 8, while EIGHTCHR with exactly 8
  // is accepted. The name with an escape character is also too long at 9, but the refused
  // character is what gets reported. It is spelled out as \x1B, so the message does not send a
  // control sequence to the terminal.
  const NameCase cases[] = {
      {"VERYLONGNAME.CBT", "\"VERYLONGNAME.CBT\" is not a DOS name: the name \"VERYLONGNAME\" has 12 characters, "
                           "DOS takes 8, so the lesson chooser would not list it (DOS would cut it to VERYLONG.CBT)"},
      {"LESSON.CBTX", "the extension \"CBTX\" has 4 characters, DOS takes 3"},
      {"MY LESSON.CBT", "DOS refuses a blank in a name"},
      {"A*B.CBT", "DOS refuses * in a name"},
      {"A+B.CBT", "DOS refuses + in a name"},
      {"A.B.CBT", "a name has one extension at most"},
      {".CBT", "it has no name before the extension"},
      {"A\x1b[?1049h.CBT", "\"A\\x1B[?1049h.CBT\" is not a DOS name: DOS refuses \\x1B in a name"},
      {"lower.cbt", "", "LOWER.CBT", "LOWER.NDX"},
      {"Mixed.Cbt", "", "MIXED.CBT", "MIXED.NDX"},
      {"EIGHTCHR.CBT", "", "EIGHTCHR.CBT", "EIGHTCHR.NDX"},
  };
  for (const NameCase& c : cases) {
    // A new folder for each case, so that files written by one do not show up in the listing of
    // the next.
    TempFolder folder;
    writeFile(folder.path() / "a.lesson", SMALL_LESSON);
    ToolRun run = runTool({"compile", (folder.path() / "a.lesson").string(), (folder.path() / c.given).string()});
    // A refusal is complete after these checks; the ones below the continue need the two file
    // names, which are empty here.
    if (*c.says != '\0') {
      EXPECT_EQ(run.status, 1) << c.given;
      EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
      EXPECT_EQ(run.err.rfind("kslesson: ", 0), 0u) << run.err;
      // The source alone remains: a bad name is refused, not shortened and written.
      EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"a.lesson"}) << c.given;
      continue;
    }
    EXPECT_EQ(run.status, 0) << run.err;
    // The list is in byte order: CBT before NDX, and upper case before the lower-case source name.
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{c.lesson, c.index, "a.lesson"})) << c.given;
    EXPECT_NE(run.out.find((folder.path() / c.lesson).string() + " and " + (folder.path() / c.index).string()),
              std::string::npos)
        << run.out;
  }
}

TEST(LessonTool, ALessonTheChooserDoesNotListIsWrittenWithAWarning) {
  TempFolder folder;
  writeFile(folder.path() / "a.lesson", SMALL_LESSON);
  // LES is a valid DOS extension, so unlike a bad name it is only warned about. The index is still
  // named DRILL.NDX.
  fs::path lesson = folder.path() / "DRILL.LES";
  ToolRun run = runTool({"compile", (folder.path() / "a.lesson").string(), lesson.string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, lesson.string() + ": warning: the lesson chooser lists only .CBT files, so it will not show DRILL.LES\n");
  EXPECT_TRUE(fs::exists(folder.path() / "DRILL.NDX"));
}

TEST(LessonTool, FilesThatCannotBeWrittenSayWhy) {
  TempFolder folder;
  writeFile(folder.path() / "a.lesson", SMALL_LESSON);
  // The folder x does not exist. The program names it in its message and does not create it.
  ToolRun run = runTool({"compile", (folder.path() / "a.lesson").string(), (folder.path() / "x" / "T.CBT").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "kslesson: no folder " + (folder.path() / "x").string() + " for T.CBT\n");

  run = runTool({"compile", (folder.path() / "missing.lesson").string(), (folder.path() / "T.CBT").string()});
  EXPECT_EQ(run.status, 1);
  // The reason after the path is the system's own text for a missing file.
  EXPECT_EQ(run.err, "kslesson: cannot read " + (folder.path() / "missing.lesson").string() + ": No such file or directory\n");
  // Looks at the folder after both runs, so neither may have left a lesson, an index or a new
  // folder.
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"a.lesson"});
}

TEST(LessonTool, ARegisteredLessonWithoutItsRecordFileIsWrittenWithAWarning) {
  TempFolder folder;
  fs::path source = folder.path() / "reg.lesson";
  // The register line names a record file that is not there yet. The lesson can run without it, so
  // this is a warning, and the message gives the full path to pass to ks-roster.
  writeFile(source, "register CLASS1\nframe text\n1|x\neof\n");
  fs::path lesson = folder.path() / "REG.CBT";
  ToolRun run = runTool({"compile", source.string(), lesson.string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, lesson.string() + ": warning: no record file \"CLASS1\" beside the lesson: the lesson will run "
                                       "without asking for a student number and keep no records; make it with "
                                       "ks-roster ROSTER " + (folder.path() / "CLASS1").string() + "\n");
  EXPECT_TRUE(fs::exists(lesson));

  // Once a file of that name exists the warning is gone, although the lesson asks for CLASS1 in
  // upper case.
  writeFile(folder.path() / "class1", std::string(72, '\0'));  // found as DOS finds it, whatever its case
  run = runTool({"compile", source.string(), lesson.string()});
  EXPECT_EQ(run.err, "");

  // The slash makes the name impossible in DOS, so the warning gives that as its cause instead of
  // a missing file.
  writeFile(source, "register BAD/NAME\nframe text\n1|x\neof\n");
  run = runTool({"compile", source.string(), lesson.string()});
  EXPECT_NE(run.err.find("the record file name \"BAD/NAME\" is not a DOS name: the lesson will run without asking"),
            std::string::npos)
      << run.err;
}

TEST(LessonTool, DumpNeedsTheIndexBesideTheLesson) {
  TempFolder folder;
  // Lesson and index are both absent here, and the message names the lesson. The next run has the
  // lesson and lacks only the index.
  ToolRun missing = runTool({"dump", (folder.path() / "GONE.CBT").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "kslesson: no lesson " + (folder.path() / "GONE.CBT").string() + "\n");
  writeFile(folder.path() / "LONE.CBT", std::string(80, ' '));
  ToolRun run = runTool({"dump", (folder.path() / "LONE.CBT").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no index"), std::string::npos) << run.err;
  writeFile(folder.path() / "lone.ndx", std::string(128, '\0'));  // found whatever its case
  EXPECT_EQ(runTool({"dump", (folder.path() / "LONE.CBT").string()}).status, 0);
}

TEST(LessonTool, WrongCommandLineShowsUsage) {
  for (const auto& words : std::vector<std::vector<std::string>>{{}, {"compile", "x"}, {"build", "a", "b"}}) {
    ToolRun run = runTool(words);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage: kslesson compile [--force] SOURCE LESSON.CBT"), std::string::npos);
    // Compares two truth values: the line about an unknown command must open the text for the
    // three words with build, and must not for the other two cases.
    EXPECT_EQ(run.err.starts_with("kslesson: unknown command \"build\" (compile, dump or check)\n"), words.size() == 3)
        << run.err;
  }
}

}  // namespace
}  // namespace ks::lesson
