// Question frames: which block answers an entry, what it counts, and how the frame goes on.
#include <gtest/gtest.h>

#include "tests/presenter/support/question_lesson.h"

namespace ks::test {
namespace {

constexpr std::string_view CAPITAL = "1|What is the capital of France?\n16|paris\n29|Right, it is Paris.\n";

struct Judged {
  const char* name;
  std::string lines;   // added to the frame
  std::string keys;
  std::string row17;   // from column 2
  std::string row20;
  bool done;           // the continue prompt, rather than the same question again
  int right, wrong, unanticipated, givenUp;
};

TEST(JudgeQuestion, EachEntryGetsItsBlockAndItsCount) {
  const Judged cases[] = {
      {"right", "", "Paris{Enter}", "Right, it is Paris.", "", true, 1, 0, 0, 0},
      {"wrong", "41|london rome\n51|No, London is in England.\n", "rome{Enter}", "No, London is in England.", "", false,
       0, 1, 0, 0},
      {"the fourth wrong line", "80|berlin\n90|Berlin is in Germany.\n", "Berlin{Enter}", "Berlin is in Germany.", "",
       false, 0, 1, 0, 0},
      {"wrong before right", "41|par&\n51|Not quite.\n", "paris{Enter}", "Not quite.", "", false, 0, 1, 0, 0},
      {"unanticipated, no hints", "37|The capital is Paris.\n", "madrid{Enter}", "The capital is Paris.", "", true, 0, 0,
       1, 1},
      {"right, with a finish line", "28|x\n37|Paris is on the Seine.\n", "paris{Enter}", "Right, it is Paris.",
       "Paris is on the Seine.", true, 1, 0, 0, 0},
      {"wrong, with a finish line", "41|london\n50|x\n51|No.\n37|Paris is the answer.\n", "london{Enter}", "No.",
       "Paris is the answer.", true, 0, 1, 0, 0},
      {"wrong twice", "41|london\n51|No.\n", "london{Enter}london{Enter}", "No.", "", false, 0, 2, 0, 0},
      {"an empty entry judged as empty", "41|&\n51|Say something.\n", "{Enter}", "Say something.", "", false, 0, 1, 0, 0},
  };
  for (const Judged& c : cases) {
    SCOPED_TRACE(c.name);
    QuestionLesson lesson(frameThenText("question", std::string(CAPITAL) + c.lines));
    ASSERT_TRUE(lesson.run(c.keys).waitingForKey);
    EXPECT_EQ(lesson.m.from(17, 2), c.row17) << lesson.m.screenText();
    EXPECT_EQ(lesson.m.from(20, 2), c.row20);
    EXPECT_EQ(lesson.atContinuePrompt(), c.done);
    EXPECT_EQ(lesson.counter(QUESTION_RIGHT), c.right);
    EXPECT_EQ(lesson.counter(QUESTION_WRONG), c.wrong);
    EXPECT_EQ(lesson.counter(QUESTION_UNANTICIPATED), c.unanticipated);
    EXPECT_EQ(lesson.counter(QUESTION_GIVEN_UP), c.givenUp);
  }
}

// Row 16 has to be empty afterwards, or the answer would stand on the screen twice.
TEST(JudgeQuestion, TheAnswerMovesBelowTheFeedback) {
  QuestionLesson lesson(frameThenText("question", CAPITAL));
  ASSERT_TRUE(lesson.run("Paris{Enter}").waitingForKey);
  EXPECT_EQ(lesson.m.row(16), "");
  EXPECT_EQ(lesson.m.from(23, 2), "Paris");
}

// The answer is on row 23 already when a question is given up (the hint routine put it there);
// the final block writes it again only to show it in its highlight.
TEST(JudgeQuestion, TheFinalBlockShowsTheAnswerAgainOnlyInItsHighlight) {
  const std::pair<const char*, std::uint8_t> cases[] = {{"", NORMAL}, {"32|a2\n", REVERSE}};
  for (const auto& [highlight, attribute] : cases) {
    SCOPED_TRACE(highlight);
    QuestionLesson lesson(frameThenText("question", std::string(CAPITAL) + "37|Paris.\n" + highlight));
    ASSERT_TRUE(lesson.run("Madrid{Enter}").waitingForKey);
    EXPECT_EQ(lesson.m.from(23, 2), "Madrid");
    EXPECT_EQ(lesson.m.attribute(23, 2), attribute);
  }
}

TEST(JudgeQuestion, AFrameThatIsNotCountedLeavesTheCountersAlone) {
  QuestionLesson lesson(frameThenText("question", std::string(CAPITAL) + "104|\\x20\n"));
  ASSERT_TRUE(lesson.run("madrid{Enter}").waitingForKey);
  EXPECT_EQ(lesson.counter(QUESTION_UNANTICIPATED), 0);
  EXPECT_EQ(lesson.counter(QUESTION_GIVEN_UP), 1);  // counted whatever the frame
  EXPECT_EQ(lesson.counter(SHOWN_QUESTION), 0);
}

TEST(JudgeQuestion, KeptBlanksMakeEachAnswerLineOneAlternative) {
  const std::string lines = "1|Which city?\n16|new york\\x20\\x20\n29|Yes.\n94|x\n";
  QuestionLesson kept(frameThenText("question", lines));
  ASSERT_TRUE(kept.run("New York{Enter}").waitingForKey);
  EXPECT_EQ(kept.m.from(17, 2), "Yes.");
  QuestionLesson words(frameThenText("question", "1|Which city?\n16|new york\n29|Yes.\n"));
  ASSERT_TRUE(words.run("New York{Enter}").waitingForKey);
  EXPECT_EQ(words.counter(QUESTION_UNANTICIPATED), 1);
}

}  // namespace
}  // namespace ks::test
