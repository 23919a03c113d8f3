#include "presenter/questions/answer_alternatives.h"

#include "presenter/questions/answer_line_match.h"
#include "presenter/questions/answer_normaliser.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace ks {
namespace {

std::vector<std::string> alternativesOf(std::string_view line, bool wholeLine) {
  AlternativeScan scan{.answerLine = line, .wholeLine = wholeLine};
  std::vector<std::string> found;
  while (const auto alternative = nextAlternative(scan)) found.emplace_back(*alternative);
  // Once used up, the scan stays used up.
  EXPECT_FALSE(nextAlternative(scan).has_value()) << "line \"" << line << "\"";
  return found;
}

struct LineCase {
  std::string_view line;
  bool wholeLine;
  std::vector<std::string> alternatives;
};

TEST(AnswerAlternatives, LinesGiveTheirAlternativesInOrder) {
  const LineCase cases[] = {
      {"yes y ok", false, {"yes", "y", "ok"}},
      {"no n", false, {"no", "n"}},
      {"  left   right  ", false, {"left", "right"}},
      {"&ing *at", false, {"&ing", "*at"}},
      {"   ", false, {}},
      {"", false, {}},
      {"new york  ", true, {"new york"}},
      {"  new  york", true, {"  new  york"}},
      {"   ", true, {}},
      {"", true, {}},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(alternativesOf(c.line, c.wholeLine), c.alternatives)
        << "line \"" << c.line << "\", whole line " << c.wholeLine;
  }
}

TEST(AnswerAlternatives, LineMatchTriesEveryAlternative) {
  EXPECT_TRUE(answerLineMatches("ok", "yes y ok", false));
  EXPECT_TRUE(answerLineMatches("sunday", "moon sun& star", false));
  EXPECT_FALSE(answerLineMatches("okay", "yes y ok", false));
  EXPECT_FALSE(answerLineMatches("", "   ", false));
  EXPECT_TRUE(answerLineMatches("", "x &", false));
}

// The whole road from the typed entry: with line 94 set the entry keeps its blank and meets the
// line as one alternative; without it the blank goes and the line splits into two words.
TEST(AnswerAlternatives, KeptBlanksPairWithWholeLineAlternatives) {
  const std::string_view answerLine = "new york  ";
  const std::string kept =
      normaliseAnswer("New York", "new york", {.keepBlanks = "y", .caseFolding = true});
  EXPECT_TRUE(answerLineMatches(kept, answerLine, true));

  const std::string squeezed = normaliseAnswer("New York", "new york", {.caseFolding = true});
  EXPECT_EQ(squeezed, "newyork");
  EXPECT_FALSE(answerLineMatches(squeezed, answerLine, false));
}

}  // namespace
}  // namespace ks
