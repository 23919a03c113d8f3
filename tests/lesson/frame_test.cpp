// A frame as a value: decoded from a lesson's records as the presenter's loader reads them, and
// encoded back by the compiler's own record writer.
#include <gtest/gtest.h>

#include "lesson/frame.h"
#include "lesson/lesson_compiler.h"
#include "lesson/lesson_plan.h"

namespace ks {
namespace {

// Turns a question frame into records and back and compares the two, then decodes compiled source
// and classifies single records. Two of the tests start from questionFrame, so the line constants
// it fills are the ones the accessors must find again. Records are counted from 1, and a decoding
// reports the record at which the next decoding can start.
std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

Frame questionFrame() {
  Frame frame;
  frame.frameType = QUESTION_FRAME;
  frame.line(1) = "Which planet is red?";
  frame.line(RIGHT_ANSWER_FIRST_LINE) = "mars/the red planet";
  frame.line(RIGHT_BLOCK + ADVANCED_LINE) = "G:MARS";
  frame.line(RIGHT_BLOCK + FEEDBACK_TEXT_LINE) = "Right.";
  frame.line(wrongAnswerLine(1)) = "venus";
  // Adding HINT_LINES to the first requested hint line gives the first line of the second hint,
  // which is what hintLines(frame, false, 2) must return.
  frame.line(REQUESTED_HINT_LINE + HINT_LINES) = "It is the fourth.";
  frame.line(FRAME_LINES) = "last";
  return frame;
}

TEST(LessonFrame, EncodedFrameDecodesToTheSameFrameWithTheRecordOfEachLine) {
  lesson::LessonSettings settings;
  const Frame frame = questionFrame();
  // The 80 blanks are one more record behind the closing "gen": the header is record 1, the seven
  // lines are 2 to 8, "gen" is 9 and the blanks are 10.
  const std::vector<std::uint8_t> lesson = bytesOf(lesson::encodeFrame(frame, settings) + std::string(80, ' '));
  const LessonRecords records{lesson, effectiveWidth(settings.width), static_cast<char>(settings.terminator)};
  const FrameDecoding decoded = decodeFrame(records, 1);
  EXPECT_EQ(decoded.frame, frame);
  EXPECT_EQ(decoded.unusableRecord, 0);
  EXPECT_EQ(decoded.lineRecords[0], 2);                   // line 1 right after the header
  EXPECT_EQ(decoded.lineRecords[FRAME_LINES - 1], 8);     // the seventh line
  EXPECT_EQ(decoded.next, 10);                            // past "gen"
}

TEST(LessonFrame, TheLinesReadAsAnswersBlocksHintsAndAdvancedLines) {
  const Frame frame = questionFrame();
  // Blank lines in the range are left out, and the slash between alternatives is not split here:
  // one filled line gives one entry.
  EXPECT_EQ(answerLines(frame, RIGHT_ANSWER_FIRST_LINE, RIGHT_ANSWER_LAST_LINE),
            (std::vector<std::string_view>{"mars/the red planet"}));
  const FeedbackBlockLines right = feedbackBlock(frame, RIGHT_BLOCK);
  EXPECT_EQ(right.advanced, "G:MARS");
  EXPECT_EQ(right.text[0], "Right.");
  // The six blocks are returned although just one of them has text, while advancedLines below
  // drops the blank ones.
  EXPECT_EQ(feedbackBlocks(frame).size(), 6u);
  EXPECT_EQ(hintLines(frame, false, 2)[0], "It is the fourth.");
  EXPECT_EQ(advancedLines(frame), (std::vector<std::string_view>{"G:MARS"}));
}

TEST(LessonFrame, CompiledSourceDecodesAsTheLoaderReadsIt) {
  const lesson::CompiledLesson compiled = lesson::compile(
      "frame question\n1|Name a planet\n16|mars\nframe truefalse 1|numbered\n5|five\n151|outside\neof\n");
  const LessonRecords records{compiled.lesson, 80, '~'};
  const FrameDecoding first = decodeFrame(records, 1);
  EXPECT_EQ(first.frame.frameType, QUESTION_FRAME);
  EXPECT_EQ(first.frame.line(16), "mars");
  EXPECT_EQ(first.next, 4);  // ended by the next header, which is not consumed
  const FrameDecoding second = decodeFrame(records, 4);
  EXPECT_EQ(second.frame.frameType, TRUE_FALSE_FRAME);
  EXPECT_EQ(second.frame.line(1), "numbered");
  EXPECT_EQ(second.frame.line(5), "five");
  EXPECT_EQ(second.unusableRecord, 6);  // line 151: the presenter stops there
}

TEST(LessonFormat, RecordsReadAsTheHeaderSearchReadsThem) {
  struct Case {
    std::string record;
    RecordKind kind;
    int frameType;
    int number;
  };
  const auto numbered = [](int n, std::string_view text) {
    // Braces build the string from two characters, low byte first: 5004 is 138Ch and becomes 8Ch
    // 13h. Parentheses would call the count-and-character constructor instead.
    return std::string{static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF)} + std::string(text);
  };
  const std::vector<Case> cases = {
      {"r=SKYCLASS,", RecordKind::Registration, 0, 0},
      {"//eof", RecordKind::EndOfLesson, 0, 0},
      {"gen", RecordKind::EndOfBlock, 0, 0},
      {"mc ques ", RecordKind::TextHeader, QUESTION_FRAME, 0},
      {"mc tf", RecordKind::TextHeader, TRUE_FALSE_FRAME, 0},  // short: blanks follow
      {"mc cfmx ", RecordKind::OptionsHeader, 0, 0},
      {"mc what", RecordKind::Unknown, 0, 0},
      {numbered(5004, "x"), RecordKind::OptionsHeader, 0, 4},
      {numbered(3012, "x"), RecordKind::NumberedHeader, MATCHING_FRAME, 12},
      {numbered(2000, "x"), RecordKind::Line, 0, 2000},
      {numbered(7, "x"), RecordKind::Line, 0, 7},
  };
  for (const Case& c : cases) {
    const RecordRead read = readRecordKind(c.record);
    EXPECT_EQ(read.kind, c.kind) << c.record;
    EXPECT_EQ(read.frameType, c.frameType) << c.record;
    EXPECT_EQ(read.number, c.number) << c.record;
  }
}

}  // namespace
}  // namespace ks
