/*
 * Brings an entry into normal form and finds the first answer line it matches, working from the
 * frame alone.
 */
#include "presenter/judge.h"
#include "platform/ascii_case.h"

namespace ks {

NormalisationRules normalisationRulesOf(const Frame& frame, bool caseFolding) {
  return {frame.line(DELETE_LIST_LINE), frame.line(KEEP_BLANKS_LINE), frame.line(KEEP_CASE_LINE), caseFolding};
}

std::string normalisedAnswer(const Frame& frame, std::string_view entry, bool caseFolding) {
  return normaliseAnswer(entry, asciiLowered(entry), normalisationRulesOf(frame, caseFolding));
}

AnswerJudgement judgeQuestionAnswer(const Frame& frame, std::string_view answerText) {
  const bool wholeLine = isSet(frame.line(KEEP_BLANKS_LINE));
  const auto matches = [&](int line) {
    const std::string& answers = frame.line(line);
    return !answers.empty() && answerLineMatches(answerText, answers, wholeLine);
  };
  // Wrong lines come first, so an answer fitting both 41 and 16 returns AnticipatedWrong with m =
  // 1.
  for (int m = 1; m <= ANTICIPATED_WRONG_LINES; ++m)
    if (matches(wrongAnswerLine(m))) return {AnswerVerdict::AnticipatedWrong, wrongAnswerLine(m), m};
  for (int line = RIGHT_ANSWER_FIRST_LINE; line <= RIGHT_ANSWER_LAST_LINE; ++line)
    if (matches(line)) return {AnswerVerdict::Right, line, 0};
  return {};
}

}  // namespace ks
