/*
 * Feeds the alternatives of one line to matchesPattern until one fits; a blank line yields none,
 * so even an empty answer fails there.
 */
#include "presenter/questions/answer_line_match.h"

#include "presenter/questions/answer_alternatives.h"
#include "presenter/questions/answer_pattern.h"

namespace ks {

bool answerLineMatches(std::string_view answerText, std::string_view answerLine, bool wholeLine) {
  AlternativeScan scan{.answerLine = answerLine, .wholeLine = wholeLine};
  while (const auto alternative = nextAlternative(scan)) {
    if (matchesPattern(answerText, *alternative)) return true;
  }
  return false;
}

}  // namespace ks
