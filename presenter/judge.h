#pragma once
// Judging an answer as the presenter does, as pure functions over values: an answer, a frame
// (lesson/frame.h) and the lesson's case rule. The presenter's judges call them; so do the
// Author (what an answer typed in the form would get) and the tests, without a presenter.
//
//   const std::string answer = normalisedAnswer(frame, "Mars", true);
//   AnswerJudgement judgement = judgeQuestionAnswer(frame, answer);   // Right, line 16
#include <span>
#include <string>
#include <string_view>

#include "lesson/frame.h"
#include "presenter/questions/answer_line_match.h"
#include "presenter/questions/answer_normaliser.h"
#include "presenter/questions/answer_pattern.h"

namespace ks {

// The normal form's rules a frame gives (lines 93, 94 and 103) under the lesson's case rule
// (caseFolding: off for good once the lesson sets option 4).
NormalisationRules normalisationRulesOf(const Frame& frame, bool caseFolding);
// An entry as typed brought into the form the judges compare.
std::string normalisedAnswer(const Frame& frame, std::string_view entry, bool caseFolding);

// How a question frame takes a normalised answer: the anticipated wrong answers (lines 41, 54,
// 67, 80) first, then the right ones (16-19); neither: unanticipated (a hint, or the final
// block when the hints are used up).
enum class AnswerVerdict { Right, AnticipatedWrong, Unanticipated };
struct AnswerJudgement {
  AnswerVerdict verdict = AnswerVerdict::Unanticipated;
  int line = 0;         // the answer line that matched
  int anticipated = 0;  // AnticipatedWrong: m of wrongAnswerLine(m), 1 to 4
  bool operator==(const AnswerJudgement&) const = default;
};
AnswerJudgement judgeQuestionAnswer(const Frame& frame, std::string_view answerText);

// Matching frames: the key letters of the key lines 16 to 21 given, one for each line of the
// run that the first empty or single-blank line ends.
std::string matchingKeyOf(std::span<const std::string> keyLines);
// The last letter an entry may use: line 103's first character, or, when it is missing or
// comes before "a", the default for the number of items.
char highestLetterOf(std::string_view line, int itemCount);

}  // namespace ks
