#include "presenter/questions/answer_pattern.h"

#include <gtest/gtest.h>

#include <string_view>

namespace ks {
namespace {

struct PatternCase {
  std::string_view pattern;
  std::string_view answer;
  bool matches;
};

void expectCases(std::initializer_list<PatternCase> cases) {
  for (const PatternCase& c : cases) {
    EXPECT_EQ(matchesPattern(c.answer, c.pattern), c.matches)
        << "alternative \"" << c.pattern << "\" against answer \"" << c.answer << "\"";
  }
}

TEST(AnswerPattern, PlainAlternativeMustEqualTheAnswer) {
  expectCases({
      {"paris", "paris", true},
      {"Paris", "paris", false},
      {"paris", "pari", false},
      {"paris", "parisx", false},
      {"", "", true},
      {"", "x", false},
  });
}

TEST(AnswerPattern, AlternativeEqualToTheAnswerMatchesDespiteWildcards) {
  expectCases({
      {"a&b*", "a&b*", true},
      {"**", "**", true},
      {"&&", "&&", true},
  });
}

TEST(AnswerPattern, AmpersandAloneMatchesEveryAnswer) {
  expectCases({
      {"&", "", true},
      {"&", "anything at all", true},
  });
}

TEST(AnswerPattern, StarStandsForExactlyOneCharacter) {
  expectCases({
      {"*at", "cat", true},
      {"*at", "hat", true},
      {"*at", "at", false},
      {"*at", "flat", false},
      {"*at", "cab", false},
      {"**", "ab", true},
      {"**", "a", false},
      {"**", "", false},
      {"c*t", "c*t", true},
  });
}

TEST(AnswerPattern, AmpersandSegmentsTakeTheirFirstOccurrence) {
  expectCases({
      {"&ing", "going", true},
      {"&ing", "ing", true},
      {"&ing", "singing", false},  // the first "ing" ends at position 4
      {"&ing", "", false},
      {"sun&", "sun", true},
      {"sun&", "sunny", true},
      {"sun&", "sunday", true},
      {"sun&", "asun", false},  // without a leading "&" the first segment starts the answer
      {"sun&", "su", false},
      {"a&b", "ab", true},
      {"a&b", "axb", true},
      {"a&b", "axyb", true},
      {"a&b", "abb", false},   // the first b after the a is taken and text remains
      {"a&b", "abxb", false},
      {"a&b", "xab", false},
      {"a&b&c", "abc", true},
      {"a&b&c", "axbxc", true},
      {"a&b&c", "acb", false},
      {"&a&", "banana", true},
      {"&a&", "xyz", false},
  });
}

TEST(AnswerPattern, EmptySegmentsAndTheUsedUpAnswer) {
  expectCases({
      {"a&&b", "ab", true},
      {"a&&b", "axb", true},
      {"a&&b", "a", false},
      // A segment, even an empty one, needs answer left to look in.
      {"&&", "", false},
      {"&&", "x", true},
      {"a&&", "a", false},
      {"a&&", "ab", true},
  });
}

TEST(AnswerPattern, BothWildcardsLetTheFirstSegmentFloat) {
  expectCases({
      {"c*t&s", "cats", true},
      {"c*t&s", "cuts", true},
      {"c*t&s", "xcats", true},
      {"c*t&s", "cat", false},
      {"c*t&", "xcat", true},  // floats here, though "cat&" refuses xcat
      {"cat&", "xcat", false},
      {"&*ng", "going", true},
      {"&*ng", "singing", false},  // leftmost fit ends at position 4, not at the end
      {"c*t&s", "cutscats", false},
      {"*&", "x", true},
      {"*&", "", false},
      {"ab*&", "ab", false},  // a segment must fit inside the answer
      {"c*&&s", "cas", true},
  });
}

}  // namespace
}  // namespace ks
