// ks-record-demo: a demo recorded from a script of an instructor's keys, and the scripts that
// cannot give one.
#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"
#include "tools/demo/demo_recording.h"
#include "lesson/lesson_compiler.h"

namespace ks::demo {
namespace {

using test::TempFolder;

// Plays scripts of keys against a small lesson and compares the recorded bytes, or the message
// when a script is refused. The fixture compiles the lesson into a temporary folder for each test.
// A script goes through the parser and then the recorder, and failures of both arrive as the same
// exception type, so one helper can turn either into text.
constexpr std::string_view LESSON = R"(frame text
1|Welcome
gen
frame question
1|Which animal says meow?
16|cat
29|Right.
51|No.
gen
frame question
1|Which animal barks?
16|dog
29|Right.
51|No.
gen
frame text
1|The end
eof
)";

// To the demo control from the first question, preparing on drive B.
constexpr std::string_view TO_PREPARING = "0 {Enter}\n0 goto demo{Enter}\n0 P\n0 B\n";

// For example, entry("cat", 5) is cat, the byte 80 hex, a blank, 5 and CR LF. An Enter pressed
// alone gives an entry with no keys before that byte.
std::string entry(std::string_view keys, int seconds) {
  return std::string(keys) + "\x80 " + std::to_string(seconds) + "\r\n";
}

// place must stay declared before lesson, whose initialiser uses it. The lesson is written as
// cats.cbt and recorded as CATS.CBT, so both spellings have to reach the same file.
struct Recording : testing::Test {
  TempFolder place;
  std::filesystem::path lesson = place / "cats.cbt";
  Recording() { lesson::writeLessonFiles(lesson::compile(LESSON), lesson); }
  RecordedDemo record(std::string_view script) { return recordDemo(place / "CATS.CBT", parseDemoScript(script)); }
  // Returns "recorded" when nothing is thrown; no expected reason starts that way, so the case
  // then fails.
  std::string failure(std::string_view script) {
    try {
      record(script);
    } catch (const DemoRecordingError& error) {
      return error.what();
    }
    return "recorded";
  }
};

TEST_F(Recording, EachInputIsAnEntryWithItsThinkingTime) {
  const std::string script = std::string(TO_PREPARING) +
                             "# comments and blank lines are skipped\n\n"
                             "7 {Enter}\r\n"
                             "4 cax{Bksp}t{Enter}\n"
                             "2 {Enter}\n"
                             "3 goto demo{Enter}\n"
                             "1 N\n";
  const RecordedDemo demo = record(script);
  // Neither the four preparing inputs nor the closing goto demo and N leave an entry. The
  // backspace stays as a byte, so the entry holds the keys pressed and not just the final answer.
  EXPECT_EQ(demo.bytes, entry("", 7) + entry("cax\bt", 4) + entry("", 2) + "\x1A");
  EXPECT_EQ(demo.entries, 3);
  EXPECT_FALSE(demo.loops);
}

TEST_F(Recording, ALoopingDemoEndsWithGotoCycle) {
  const RecordedDemo demo = record(std::string(TO_PREPARING) + "2 {Enter}\n5 cat{Enter}\n0 {Enter}\n0 goto demo{Enter}\n0 L\n");
  // Ending with L instead of N adds one entry, goto cycle with 0 seconds, before the closing byte.
  EXPECT_EQ(demo.bytes, entry("", 2) + entry("cat", 5) + entry("", 0) + entry("goto cycle", 0) + "\x1A");
  EXPECT_TRUE(demo.loops);
}

TEST_F(Recording, AScriptThatGivesNoDemoIsRefused) {
  struct Case {
    std::string script;
    std::string reason;  // the start of the message
  };
  const Case cases[] = {
      {"0 {Enter}\n0 cat{Enter}\n", "the presenter waited for a key after the script's last one"},
      {std::string(TO_PREPARING) + "0 {Enter}\n", "the presenter waited for a key after the script's last one"},
      // The lesson taken to its end while preparing: never played back.
      {std::string(TO_PREPARING) + "0 {Enter}\n0 cat{Enter}\n0 {Enter}\n0 dog{Enter}\n0 {Enter}\n0 {Enter}\n0 {Enter}\n",
       "the lesson ended while the demo was being prepared"},
      {"{Enter}\n", "line 1: the seconds, one blank and the keys are wanted"},
      {"\n3\n", "line 2: the seconds, one blank and the keys are wanted"},
      {"0 {Nope}\n", "line 1: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_TRUE(failure(c.script).starts_with(c.reason)) << failure(c.script);
  }
}

}  // namespace
}  // namespace ks::demo
