// What each kind of answer frame accepts, and what it says to an entry it refuses.
#include <gtest/gtest.h>

#include "tests/presenter/support/question_lesson.h"

namespace ks::test {
namespace {

constexpr std::string_view NEON = "1|Neon is a noble gas.\n16|x\n29|Right.\n51|Wrong.\n";
// The row is read from column 2, so 20 blanks put the message at column 22.
const std::string TRUE_OR_FALSE = std::string(20, ' ') + "Enter  true or false, or yes or no";

// Capitals don't matter and a single letter will do, but the entry has to match a word completely:
// a leading blank, a full stop or a second word gets the refusal message and counts nothing.
TEST(QuestionEntry, TrueFalseTakesOnlyItsWordsWhole) {
  struct Case {
    std::string keys;
    std::string row17;
    int right, wrong;
  };
  const Case cases[] = {
      {"YES{Enter}", "Right.", 1, 0},      {"Yes{Enter}", "Right.", 1, 0},   {"y{Enter}", "Right.", 1, 0},
      {"True{Enter}", "Right.", 1, 0},     {"t{Enter}", "Right.", 1, 0},     {"no{Enter}", "Wrong.", 0, 1},
      {"F{Enter}", "Wrong.", 0, 1},        {"N{Enter}", "Wrong.", 0, 1},     {"false{Enter}", "Wrong.", 0, 1},
      {"yes please{Enter}", TRUE_OR_FALSE, 0, 0},
      {" yes{Enter}", TRUE_OR_FALSE, 0, 0},
      {"yes.{Enter}", TRUE_OR_FALSE, 0, 0},
      {"{Enter}", TRUE_OR_FALSE, 0, 0},  // a blank field arrives as one blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Each case needs its own lesson, because the expected counts are absolute and a message left
    // on row 17 would spoil the next comparison.
    QuestionLesson lesson(frameThenText("truefalse", NEON));
    ASSERT_TRUE(lesson.run(c.keys).waitingForKey);
    EXPECT_EQ(lesson.m.from(17, 2), c.row17);
    EXPECT_EQ(lesson.counter(TRUE_FALSE_RIGHT), c.right);
    EXPECT_EQ(lesson.counter(TRUE_FALSE_WRONG), c.wrong);
    // A judged entry adds 1 to exactly one counter and moves on to the continue prompt. A refused
    // one adds 0 + 0 and must leave the student at the answer field.
    EXPECT_EQ(lesson.atContinuePrompt(), c.right + c.wrong == 1);
    EXPECT_EQ(lesson.m.row(16), "");
  }
}

TEST(QuestionEntry, AfterARefusalTheNextEntryIsJudged) {
  QuestionLesson lesson(frameThenText("truefalse", NEON));
  // Both entries go to one lesson. The refusal must neither count nor leave its message at column
  // 22, since row 17 is compared from column 2 and has to read "Wrong." alone.
  ASSERT_TRUE(lesson.run("maybe{Enter}no{Enter}").waitingForKey);
  EXPECT_EQ(lesson.m.from(17, 2), "Wrong.");
  EXPECT_EQ(lesson.counter(TRUE_FALSE_WRONG), 1);
}

TEST(QuestionEntry, ATrueFalseFrameWithoutAKeyTakesFalseAndCountsADefect) {
  struct Case {
    const char* lines;
    const char* keys;
    int right, defects;
  };
  const Case cases[] = {
      {"1|Argon is a metal.\n29|Right.\n", "no{Enter}", 1, 1},
      {"1|Argon is a metal.\n29|Right.\n", "yes{Enter}", 0, 1},
      {"1|Argon is a metal.\n19|x\n29|Right.\n", "no{Enter}", 1, 0},  // line 19 says false is meant
      {"1|Argon is a metal.\n16|\\x20x\n29|Right.\n", "no{Enter}", 1, 1},  // line 16 not set
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lines) + c.keys);
    QuestionLesson lesson(frameThenText("truefalse", c.lines));
    ASSERT_TRUE(lesson.run(c.keys).waitingForKey);
    EXPECT_EQ(lesson.counter(TRUE_FALSE_RIGHT), c.right);
    EXPECT_EQ(lesson.counter(DEFECT_COUNT), c.defects);
  }
}

// Four items b, a, d, c: the letters a to f are valid.
constexpr std::string_view FOUR_ITEMS = "1|Match the gases with their uses.\n16|b\n17|a\n18|d\n19|c\n22|3\n"
                                        "29|Well matched.\n51|Not enough right.\n";
// The cases append the number with a blank of its own, so two blanks stand between # and 1.
const std::string PROMPT = std::string(21, ' ') + "Which letter matches Item # ";  // from column 1

// Letters may come one at a time or several in an entry; "B, a" is folded to lower case and loses
// its comma and blank. One bad letter refuses the whole entry: after b, "ax" leaves only b
// recorded, although a is valid.
TEST(QuestionEntry, MatchingLettersAnswerTheItemsInTurn) {
  struct Case {
    const char* keys;
    std::string prompt;  // row 14
    std::string soFar;   // row 23 from column 22
    std::string row17;   // from column 22
  };
  const Case cases[] = {
      {"", PROMPT + " 1", "", ""},
      {"B, a{Enter}", PROMPT + " 3", "ba", ""},
      {"b{Enter}a{Enter}", PROMPT + " 3", "ba", ""},
      {"{Enter}", PROMPT + " 1", "", ""},  // an empty entry answers nothing
      {"b{Enter}g{Enter}", PROMPT + " 2", "b", "Enter one of the letters listed above"},
      {"b{Enter}af{Enter}", PROMPT + " 4", "baf", ""},
      {"b{Enter}ax{Enter}", PROMPT + " 2", "b", "Enter one of the letters listed above"},  // refused whole
      {"b{Enter}hint{Enter}", PROMPT + " 2", "b", "Sorry...No hints available."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    QuestionLesson lesson(frameThenText("matching", FOUR_ITEMS));
    ASSERT_TRUE(lesson.run(c.keys).waitingForKey);
    // The prompt asks for the item after the letters taken so far: b and then af make three, so
    // item 4 is next.
    EXPECT_EQ(lesson.m.row(14), c.prompt);
    EXPECT_EQ(lesson.m.from(23, 22), c.soFar);
    EXPECT_EQ(lesson.m.from(17, 22), c.row17);
    EXPECT_EQ(lesson.m.row(16), "");
  }
}

// "No hints" is there until the student types: the first key of the next entry takes it away,
// whatever the key, and the field goes on where it was.
TEST(QuestionEntry, NoHintsGoesAsTheStudentTypes) {
  struct Case {
    const char* keys;
    const char* field;  // row 16 from column 1
  };
  const Case cases[] = {{"a", " a"}, {"{Bksp}", ""}, {"{Right}x", "  x"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    QuestionLesson lesson(frameThenText("matching", FOUR_ITEMS));
    ASSERT_TRUE(lesson.run(std::string("b{Enter}hint{Enter}") + c.keys).waitingForKey);
    EXPECT_EQ(lesson.m.row(17), "");
    EXPECT_EQ(lesson.m.row(16), c.field);
    EXPECT_EQ(lesson.m.from(23, 22), "b");
    EXPECT_EQ(lesson.m.screen().cursorRow, 16);
    EXPECT_TRUE(lesson.m.screen().cursorVisible);
  }
}

// With four items f is the highest letter, so g is the first one refused. The second lesson starts
// with no beeps and shows that f itself adds none.
TEST(QuestionEntry, ALetterPastTheHighestIsRefusedWithABeep) {
  QuestionLesson lesson(frameThenText("matching", FOUR_ITEMS));
  ASSERT_TRUE(lesson.run("g{Enter}").waitingForKey);
  EXPECT_EQ(lesson.m.beeps(), 1);
  QuestionLesson fine(frameThenText("matching", FOUR_ITEMS));
  ASSERT_TRUE(fine.run("f{Enter}").waitingForKey);
  EXPECT_EQ(fine.m.beeps(), 0);
}

TEST(QuestionEntry, LineOneHundredAndThreeSetsTheHighestLetter) {
  const std::string three = "1|Match.\n16|a\n17|b\n18|c\n";
  struct Case {
    const char* line103;
    const char* keys;
    bool refused;
  };
  const Case cases[] = {
      {"", "e{Enter}", false},      // 3 items: a to e
      {"", "f{Enter}", true},
      {"103|d\n", "e{Enter}", true},
      {"103|d\n", "d{Enter}", false},
      {"103|D\n", "e{Enter}", false},  // a capital sorts before "a": the default e instead
      {"103|z\n", "y{Enter}", false},
      {"103|é\n", "z{Enter}", false},  // a character past z keeps every letter valid
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line103) + c.keys);
    QuestionLesson lesson(frameThenText("matching", three + c.line103));
    ASSERT_TRUE(lesson.run(c.keys).waitingForKey);
    EXPECT_EQ(lesson.m.from(17, 22), c.refused ? "Enter one of the letters listed above" : "");
  }
}

TEST(QuestionEntry, HintInCapitalsIsAHintOnlyWhileTheCaseIsFolded) {
  // The first letters fill line 103 with the default highest letter, which keeps the case of
  // later entries: HINT is then four letters, and h is past f.
  QuestionLesson lesson(frameThenText("matching", FOUR_ITEMS));
  ASSERT_TRUE(lesson.run("HINT{Enter}").waitingForKey);
  EXPECT_EQ(lesson.m.from(17, 22), "Sorry...No hints available.");
  QuestionLesson later(frameThenText("matching", FOUR_ITEMS));
  ASSERT_TRUE(later.run("b{Enter}HINT{Enter}").waitingForKey);
  EXPECT_EQ(later.m.from(17, 22), "Enter one of the letters listed above");
}

TEST(QuestionEntry, ARankingFrameAsksForRanks) {
  QuestionLesson lesson(frameThenText("matching", std::string(FOUR_ITEMS) + "23|x\n"));
  ASSERT_TRUE(lesson.run("").waitingForKey);
  EXPECT_EQ(lesson.m.row(14), std::string(21, ' ') + "Enter the letter which ranks #  1");
}

TEST(QuestionEntry, TheItemsEndAtTheFirstKeyLineNotSet) {
  QuestionLesson lesson(frameThenText("matching", "1|Match.\n16|a\n18|c\n29|Done.\n"));
  ASSERT_TRUE(lesson.run("a{Enter}").waitingForKey);
  EXPECT_EQ(lesson.m.from(17, 2), "Done.");
  EXPECT_TRUE(lesson.atContinuePrompt());
}

}  // namespace
}  // namespace ks::test
