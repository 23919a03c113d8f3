// Matching frames once every item has its letter: the pass mark, the right letters shown, the
// feedback and the count.
#include <gtest/gtest.h>

#include "tests/presenter/support/question_lesson.h"

namespace ks::test {
namespace {

constexpr std::string_view FOUR_ITEMS = "1|Match the gases with their uses.\n16|b\n17|a\n18|d\n19|c\n"
                                        "29|Well matched.\n51|Not enough right.\n40|x\n";

TEST(JudgeMatching, ThePassMarkDecides) {
  struct Case {
    const char* passMark;
    const char* keys;
    bool passed;
  };
  const Case cases[] = {
      {"22|3\n", "badb{Enter}", true},    // three right
      {"22|3\n", "baab{Enter}", false},   // two right
      {"22|3\n", "ba{Enter}db{Enter}", true},
      {"22|\\x203\n", "baab{Enter}", false},  // leading blanks are skipped
      {"", "dddd{Enter}", true},          // no pass mark: every completed frame passes
      {"22|many\n", "aaaa{Enter}", true},  // no number: 0
      {"22|5\n", "badc{Enter}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.passMark) + c.keys);
    QuestionLesson lesson(frameThenText("matching", std::string(FOUR_ITEMS) + c.passMark));
    ASSERT_TRUE(lesson.run(c.keys).waitingForKey);
    EXPECT_EQ(lesson.m.from(17, 2), c.passed ? "Well matched." : "Not enough right.");
    EXPECT_EQ(lesson.counter(MATCHING_RIGHT), c.passed ? 1 : 0);
    EXPECT_EQ(lesson.counter(MATCHING_WRONG), c.passed ? 0 : 1);
    EXPECT_TRUE(lesson.atContinuePrompt());
  }
}

TEST(JudgeMatching, TheCompletedFrameShowsTheRightLettersAndTheLettersGiven) {
  QuestionLesson lesson(frameThenText("matching", FOUR_ITEMS));
  ASSERT_TRUE(lesson.run("ba{Enter}dc{Enter}").waitingForKey);
  EXPECT_EQ(lesson.m.row(14), "");  // the item prompt is gone
  EXPECT_EQ(lesson.m.from(21, 2), "Correct Answers 1=b 2=a 3=d 4=c");
  EXPECT_EQ(lesson.m.from(23, 2), "badc");
}

TEST(JudgeMatching, WithoutLineFortyTheRightLettersStayHidden) {
  std::string lines(FOUR_ITEMS);
  lines.erase(lines.find("40|x\n"));
  QuestionLesson lesson(frameThenText("matching", lines));
  ASSERT_TRUE(lesson.run("badc{Enter}").waitingForKey);
  EXPECT_EQ(lesson.m.row(21), "");
}

TEST(JudgeMatching, LettersPastTheLastItemAreShownButJudgeNothing) {
  QuestionLesson lesson(frameThenText("matching", "1|Match.\n16|a\n17|b\n22|2\n29|Passed.\n51|Failed.\n"));
  ASSERT_TRUE(lesson.run("abc{Enter}").waitingForKey);
  EXPECT_EQ(lesson.m.from(17, 2), "Passed.");
  EXPECT_EQ(lesson.m.from(23, 2), "abc");
}

}  // namespace
}  // namespace ks::test
