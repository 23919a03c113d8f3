#pragma once
// Whether an answer matches any alternative of one answer line of a question frame.
#include <string_view>

namespace ks {

// Tries the line's alternatives in order with matchesPattern and stops at the first match.
// `wholeLine` is the form of the frame: a question frame with line 94 set.
bool answerLineMatches(std::string_view answerText, std::string_view answerLine, bool wholeLine);

}  // namespace ks
