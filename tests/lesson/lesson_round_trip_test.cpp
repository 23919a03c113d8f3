// Source -> files -> source -> the same files, for compiled lessons and for any bytes at all.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "lesson/lesson_compiler.h"
#include "lesson/lesson_plan.h"

namespace ks::lesson {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

void expectDumpGivesBack(const Bytes& lesson, const Bytes& index) {
  std::string source = dump(lesson, index);
  CompiledLesson again = compile(source);
  EXPECT_EQ(again.lesson, lesson) << source;
  EXPECT_EQ(again.index, index) << source;
}

class CompiledRoundTrip : public testing::TestWithParam<const char*> {};

TEST_P(CompiledRoundTrip, DumpCompilesToTheSameBytesAndDumpsToTheSameSource) {
  CompiledLesson first = compile(GetParam());
  std::string source = dump(first.lesson, first.index);
  CompiledLesson second = compile(source);
  EXPECT_EQ(second.lesson, first.lesson) << source;
  EXPECT_EQ(second.index, first.index) << source;
  EXPECT_EQ(dump(second.lesson, second.index), source);
}

// Read and written back unchanged, a hand-written source is the same text: its comments, blank
// lines, layout and line ends.
TEST_P(CompiledRoundTrip, HandWrittenSourceWritesBackAsItStood) {
  EXPECT_EQ(writeSource(parseSource(GetParam())), GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Lessons, CompiledRoundTrip,
    testing::Values(
        "",
        "eof\n",
        // every record kind, lines out of order and repeated, labels before frames
        "width 40\nterminator ~\nlabel-field 14\n"
        "register CLASS1\n"
        "options\n 4||Keep case\n10|x\n 0|defect\ngen\n"
        "options 2|second form\n"
        "label Intro\nframe text\n 3|third\n 1|first\n 1|first again\n25|!Part Two\ngen\n"
        "label Part Two\nframe question\n 1|Capital of France?\n16|paris\n28|x\n30|Right!\n104|\\x20\n111|row=12 len 20\n"
        "frame truefalse\n 1|True?\n16|y\n"
        "frame matching\n 1|Match\n16|b\n17|a\n22|2\n"
        "frame question 7|binary header\n16|yes\n"
        "frame truefalse 1|b\nframe matching 12|c\nframe text 24|d\n"
        "label end\neof\n",
        // broken records for the unusable-lesson stop
        "frame text\n1000|x\n6000|x\n0|x\n151|x\n-7|x\nraw mc xyzzy\nraw mcXtfQ\ngen\nframe question 151|x\n",
        // odd settings: wide and narrow records, NUL terminator, starred padding
        "width 128\nterminator \\x00\npadding *\nlabel-field 1\nlabel a\nframe text\n1|wide ╔══╗ é\neof\n",
        "width 2\nlabel-field 0\nlabel\nraw ab\n1|\n",
        "width 0\nlabel-field 126\nlabel x\nframe text\n1||unterminated   \neof\n",
        // index oddities
        "label-count 7\nlabel-at 300 far\nlabel-at 0 zero\nlabel a\nframe text\neof\n",
        "label-field 200\nlabel-count 3\nindex-patch 100 junk\nindex-size 300\n",
        "width 10\nframe text\n1|abcdefgh\nlesson-size 25\n",
        // texts that need escapes to survive an editor: trailing blanks, a leading bar, controls
        "frame text\n1|trailing  \\x20\n2|\\|bar\n3||\\|bar\n4|tab\\x09and\\x7F\\xFF\n5|back\\\\slash\n",
        // comments and blank lines anywhere, CR LF line ends, no line end at the last line
        "# a lesson\r\nwidth 40\r\n\r\n# the first frame\r\nlabel a\r\n  # its header\r\nframe text\r\n"
        "  1|one   # not a comment\r\n\r\n\t# before line 2\r\n 2|two\r\ngen\r\neof\r\n# after the end\r\n\r\n",
        "frame text\n   1|no line end at the end\neof"));

// Read leniently, a line that is not source is noted and written back as a comment, so that
// the rest still compiles and nothing of it is lost.
TEST(LessonRoundTrip, LinesThatAreNotSourceAreNotedAndKeptAsComments) {
  std::vector<SourceError> unread;
  const LessonPlan plan = parseSource("colour 5\nframe text\n 1|Hi\n 2|bad \\xZZ\neof", &unread);
  ASSERT_EQ(unread.size(), 2u);
  EXPECT_EQ(unread[0].line(), 1);
  EXPECT_EQ(unread[1].line(), 4);
  EXPECT_EQ(writeSource(plan), "# colour 5\nframe text\n 1|Hi\n#  2|bad \\xZZ\neof");
  EXPECT_EQ(compile(writeSource(plan)).frames, 1);
}

// A changed statement is written afresh in the source's own layout; everything else stays.
TEST(LessonRoundTrip, AChangeTouchesOnlyWhatChanged) {
  LessonPlan plan = parseSource(
      "# comment\nwidth 40\n\nlabel a\nframe text\n  1|one\n  2|two\ngen\neof\n# end\n");
  plan.settings.width = 80;
  plan.records[1].text = "ONE";
  RecordStatement added = plan.records[1];
  added.number = 12;
  added.text = "twelve";
  added.layout = {};
  plan.records.insert(plan.records.begin() + 3, added);
  plan.labels[0].text = "b";
  EXPECT_EQ(writeSource(plan),
            "# comment\nwidth 80\n\nlabel b\nframe text\n  1|ONE\n  2|two\n 12|twelve\ngen\neof\n# end\n");
}

TEST(LessonRoundTrip, AnyBytesComeBack) {
  std::mt19937 random(1986);
  auto randomBytes = [&](std::size_t size, int kinds) {
    Bytes bytes(size);
    // few distinct values, so terminators, padding and text marks turn up in odd places
    std::uniform_int_distribution<int> pick(0, kinds - 1);
    constexpr std::uint8_t alphabet[] = {' ', '~', 0, 'a', 'g', 'e', 'n', 'r', '=', 'm', 'c', 0xFF, 0x82, '\\', '|'};
    for (auto& b : bytes) b = alphabet[pick(random) % sizeof alphabet];
    return bytes;
  };
  for (std::size_t lessonSize : {0u, 1u, 79u, 80u, 81u, 400u, 1000u}) {
    for (std::size_t indexSize : {0u, 10u, 61u, 128u, 200u, 640u}) {
      for (int kinds : {3, 15}) {
        Bytes lesson = randomBytes(lessonSize, kinds);
        Bytes index = randomBytes(indexSize, kinds);
        if (indexSize >= 64 && kinds == 3) {
          index[0] = 9;  // a label count, a short field and a width, so labels are read
          index[1] = 0;
          index[2] = 4;
          index[3] = 0;
          index[61] = 40;
          index[62] = 0;
        }
        expectDumpGivesBack(lesson, index);
      }
    }
  }
}

TEST(LessonRoundTrip, DumpShowsTheLessonAsAnAuthorWritesIt) {
  CompiledLesson compiled = compile(
      "width 40\n"
      "register CLASS1\n"
      "label intro\n"
      "frame text\n"
      " 1|Welcome ╔═╗\n"
      "25|!quiz\n"
      "gen\n"
      "options\n"
      " 4||Keep\n"
      "gen\n"
      "eof\n");
  EXPECT_EQ(dump(compiled.lesson, compiled.index),
            "width 40\n"
            "terminator ~\n"
            "label-field 14\n"
            "\n"
            "register CLASS1\n"
            "\n"
            "label intro\n"
            "frame text\n"
            "    1|Welcome ╔═╗\n"
            "   25|!quiz\n"
            "gen\n"
            "\n"
            "options\n"
            "    4||Keep\n"
            "gen\n"
            "eof\n");
}

TEST(LessonRoundTrip, LineWithoutTerminatorKeepsItsPadding) {
  // what an authoring program may leave: text and blanks, no terminator
  std::string record = std::string("\x03\x00", 2) + "abc" + std::string(35, ' ');
  Bytes index = compile("width 40\n").index;
  std::string source = dump(bytesOf(record), index);
  EXPECT_NE(source.find("  3||abc\n"), std::string::npos) << source;
}

}  // namespace
}  // namespace ks::lesson
