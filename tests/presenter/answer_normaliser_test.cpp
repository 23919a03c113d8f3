/*
 * Runs tables of typed entries through normaliseAnswer and compares the answer text that comes
 * out. The tables pin an order of steps: the entry or its lower-case form is picked first, then
 * the delete list works on that text, and blanks go unless they are kept.
 */
#include "presenter/questions/answer_normaliser.h"

#include <gtest/gtest.h>

#include <string_view>

namespace ks {
namespace {

struct NormalisationCase {
  std::string_view entryText;
  std::string_view lowerEntry;
  // Members a case leaves out take their defaults, and those fold case and drop blanks: {} turns
  // "New York" into "newyork".
  NormalisationRules rules;
  std::string_view answerText;
};

void expectCases(std::initializer_list<NormalisationCase> cases) {
  for (const NormalisationCase& c : cases) {
    EXPECT_EQ(normaliseAnswer(c.entryText, c.lowerEntry, c.rules), c.answerText)
        << "entry \"" << c.entryText << "\", line 93 \"" << c.rules.deleteList << "\", line 94 \""
        << c.rules.keepBlanks << "\", line 103 \"" << c.rules.keepCase << "\", folding "
        << c.rules.caseFolding;
  }
}

// A keepCase that starts with a blank counts as not set, so " x" still folds while "x" keeps
// "Paris".
TEST(AnswerNormaliser, CaseRuleFoldsUnlessTheLessonOrTheFrameKeepsCase) {
  expectCases({
      {"Paris", "paris", {.caseFolding = true}, "paris"},
      {"Paris", "paris", {.keepCase = "x", .caseFolding = true}, "Paris"},
      {"Paris", "paris", {.keepCase = " x", .caseFolding = true}, "paris"},
      {"Paris", "paris", {.caseFolding = false}, "Paris"},
  });
}

TEST(AnswerNormaliser, DeleteListUsesOnlyItsOddPositions) {
  expectCases({
      {"1,000.5", "1,000.5", {.deleteList = "./,"}, "10005"},  // the slash only separates
      {"a/b.c", "a/b.c", {.deleteList = "./,"}, "a/bc"},
      {"1,000.5", "1,000.5", {.deleteList = " ./,"}, "1,000.5"},  // a leading blank: no list
      {"abcabc", "abcabc", {.deleteList = "ab c"}, "bcbc"},       // blank at 3 ends the list
      {"x-y", "x-y", {.deleteList = "-"}, "xy"},
      {"abc", "abc", {.deleteList = "a/c"}, "b"},
  });
}

// With folding on, the text is already "aa" when the list is applied, so a capital "A" finds
// nothing to delete.
TEST(AnswerNormaliser, DeletionsSeeTheFoldedText) {
  expectCases({
      {"Aa", "aa", {.deleteList = "A", .caseFolding = true}, "aa"},
      {"Aa", "aa", {.deleteList = "A", .caseFolding = false}, "a"},
      {"Aa", "aa", {.deleteList = "a", .caseFolding = true}, ""},
  });
}

TEST(AnswerNormaliser, BlanksGoUnlessTheFrameKeepsThem) {
  expectCases({
      {"New York", "new york", {}, "newyork"},
      {"New York", "new york", {.keepBlanks = "x"}, "new york"},
      {"New York", "new york", {.keepBlanks = " x"}, "newyork"},
      {" ", " ", {}, ""},  // a blank field reaches the judge as an empty answer
      {"a . b", "a . b", {.deleteList = ".", .keepBlanks = "y"}, "a  b"},
  });
}

// The blank in "b, a" goes by the blank rule, not by the list.
TEST(AnswerNormaliser, MatchingDeleteListRemovesItsSixCharacters) {
  expectCases({
      {"B, a", "b, a", {.deleteList = MATCHING_DELETE_LIST}, "ba"},
      {"a&b.c,d/e-f#g", "a&b.c,d/e-f#g", {.deleteList = MATCHING_DELETE_LIST}, "abcdefg"},
  });
}

}  // namespace
}  // namespace ks
