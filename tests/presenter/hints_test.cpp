// Hints: asked for with the word hint, given by the frame after an answer it did not foresee,
// and the question given up when the automatic ones are used up.
#include <gtest/gtest.h>

#include "tests/presenter/support/question_lesson.h"

namespace ks::test {
namespace {

constexpr std::string_view GAS = "1|Name a noble gas.\n16|neon argon\n29|Yes.\n37|Helium would do.\n";
constexpr std::string_view TWO_REQUESTED = "97|Hint one, first line\n98|Hint one, second line\n99|Hint one, third line\n"
                                           "100|Hint two\n";
constexpr std::string_view TWO_AUTOMATIC = "105|Think of signs\n108|Think of balloons\n";
const std::string NO_MORE = std::string(20, ' ') + "No more hints for this question";  // from column 22

// Zero times gives no keys at all, which the first case of the requested hints relies on.
std::string typed(int times, std::string_view entry) {
  std::string keys;
  for (int n = 0; n < times; ++n) keys += std::string(entry) + "{Enter}";
  return keys;
}

TEST(Hints, RequestedHintsComeInOrderThenTheMessage) {
  // Two hints are there, so the third request brings the message, and the fourth brings it again
  // without giving up the question.
  const std::pair<int, std::string> cases[] = {{1, "Hint one, first line"}, {2, "Hint two"}, {3, NO_MORE}, {4, NO_MORE}};
  for (const auto& [asked, row17] : cases) {
    SCOPED_TRACE(asked);
    QuestionLesson lesson(frameThenText("question", std::string(GAS) + std::string(TWO_REQUESTED)));
    // Only the last request is in capitals. It shows that the case of the word does not matter and
    // lets row 23 be told from the earlier entries.
    ASSERT_TRUE(lesson.run(typed(asked - 1, "hint") + "HINT{Enter}").waitingForKey);
    EXPECT_EQ(lesson.m.from(17, 2), row17);
    if (asked == 1) {
      EXPECT_EQ(lesson.m.from(19, 2), "Hint one, third line");
    }
    EXPECT_EQ(lesson.m.row(16), "");
    EXPECT_EQ(lesson.m.from(23, 2), "HINT");  // the entry as typed, below the hint
    EXPECT_FALSE(lesson.atContinuePrompt());
    // A request for a hint is not an answer, so it must leave the count of unforeseen answers at
    // 0.
    EXPECT_EQ(lesson.counter(QUESTION_UNANTICIPATED), 0);
  }
}

TEST(Hints, UnanticipatedAnswersBringTheAutomaticHintsThenTheFinalBlock) {
  struct Case {
    int answers;
    std::string row17;
    bool givenUp;
  };
  // The first two wrong answers use up the two automatic hints, and the third finds none left: the
  // final text comes, followed by the continue prompt. That third answer is still counted as
  // unforeseen, so the counters then read 3 and 1.
  const Case cases[] = {{1, "Think of signs", false}, {2, "Think of balloons", false}, {3, "Helium would do.", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    QuestionLesson lesson(frameThenText("question", std::string(GAS) + std::string(TWO_AUTOMATIC)));
    ASSERT_TRUE(lesson.run(typed(c.answers, "oxygen")).waitingForKey);
    EXPECT_EQ(lesson.m.from(17, 2), c.row17);
    EXPECT_EQ(lesson.atContinuePrompt(), c.givenUp);
    EXPECT_EQ(lesson.counter(QUESTION_UNANTICIPATED), c.answers);
    EXPECT_EQ(lesson.counter(QUESTION_GIVEN_UP), c.givenUp ? 1 : 0);
  }
}

TEST(Hints, RequestedAndAutomaticHintsAreCountedApart) {
  QuestionLesson lesson(frameThenText("question", std::string(GAS) + std::string(TWO_REQUESTED) + std::string(TWO_AUTOMATIC)));
  // The automatic hint after oxygen comes between two requests. With one shared count the second
  // request would be the third hint and bring the message; counted apart, it brings the second
  // requested hint.
  ASSERT_TRUE(lesson.run("hint{Enter}oxygen{Enter}hint{Enter}").waitingForKey);
  EXPECT_EQ(lesson.m.from(17, 2), "Hint two");
  EXPECT_EQ(lesson.counter(QUESTION_UNANTICIPATED), 1);
}

TEST(Hints, AHintIsThereByItsFirstLineAlone) {
  struct Case {
    const char* name;
    std::string lines;
    std::string row17;
    std::string row18;
  };
  const Case cases[] = {
      {"two blanks are a hint", "97|\\x20\\x20\n98|The second line\n", "", "The second line"},
      {"one blank is none", "97|\\x20\n98|The second line\n", NO_MORE, ""},
      {"the second alone counts as one: the first is shown", "100|Second hint\n", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuestionLesson lesson(frameThenText("question", std::string(GAS) + c.lines));
    ASSERT_TRUE(lesson.run("hint{Enter}").waitingForKey);
    EXPECT_EQ(lesson.m.from(17, 2), c.row17);
    EXPECT_EQ(lesson.m.from(18, 2), c.row18);
  }
}

TEST(Hints, TrueFalseFramesHaveRequestedHintsOnly) {
  const std::string frame = "1|Neon is a noble gas.\n16|x\n29|Right.\n";
  QuestionLesson none(frameThenText("truefalse", frame));
  ASSERT_TRUE(none.run("hint{Enter}").waitingForKey);
  EXPECT_EQ(none.m.from(17, 2), NO_MORE);
  EXPECT_FALSE(none.atContinuePrompt());

  QuestionLesson one(frameThenText("truefalse", frame + "97|It glows red in signs.\n"));
  ASSERT_TRUE(one.run("Hint{Enter}").waitingForKey);
  EXPECT_EQ(one.m.from(17, 2), "It glows red in signs.");
  // The run goes on in the same lesson, where the only hint is already used, so this request comes
  // before the answer with no hint left.
  ASSERT_TRUE(one.run("Hint{Enter}yes{Enter}").waitingForKey);
  EXPECT_EQ(one.m.from(17, 2), "Right.");  // the feedback starts on row 17 after a hint too
}

TEST(Hints, MatchingFramesHaveNone) {
  QuestionLesson lesson(frameThenText("matching", "1|Match them.\n16|b\n17|a\n97|Never shown\n"));
  ASSERT_TRUE(lesson.run("b{Enter}hint{Enter}").waitingForKey);
  EXPECT_EQ(lesson.m.from(17, 22), "Sorry...No hints available.");
  // Row 23 still has the entry accepted for item 1 and not the word hint.
  EXPECT_EQ(lesson.m.from(23, 22), "b");
  EXPECT_EQ(lesson.m.from(14, 22), "Which letter matches Item #  2");
}

}  // namespace
}  // namespace ks::test
