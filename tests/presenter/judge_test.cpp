// Judging an answer as the presenter does, without a presenter: a frame's lines, an answer as
// typed, the lesson's case rule.
#include <gtest/gtest.h>

#include "presenter/judge.h"

namespace ks {
namespace {

Frame planetQuestion() {
  Frame frame;
  frame.frameType = QUESTION_FRAME;
  frame.line(RIGHT_ANSWER_FIRST_LINE) = "mars";
  frame.line(RIGHT_ANSWER_FIRST_LINE + 1) = "&fourth&";
  frame.line(RIGHT_ANSWER_FIRST_LINE + 2) = "&red&";
  frame.line(wrongAnswerLine(1)) = "venus";
  frame.line(wrongAnswerLine(2)) = "&planet";  // anticipated before the right answers
  frame.line(DELETE_LIST_LINE) = ".";
  return frame;
}

TEST(Judge, AQuestionFrameTakesTheAnticipatedWrongAnswersFirstThenTheRightOnes) {
  struct Case {
    std::string_view typed;
    bool caseFolding;
    AnswerJudgement judged;
  };
  const Frame frame = planetQuestion();
  const std::vector<Case> cases = {
      {"Mars", true, {AnswerVerdict::Right, 16, 0}},
      {"mars.", true, {AnswerVerdict::Right, 16, 0}},          // the delete list takes the stop
      {"Mars", false, {}},                                      // option 4: the case stays
      {"the fourth one", true, {AnswerVerdict::Right, 17, 0}},
      {"VENUS", true, {AnswerVerdict::AnticipatedWrong, wrongAnswerLine(1), 1}},
      {"the red planet", true, {AnswerVerdict::AnticipatedWrong, wrongAnswerLine(2), 2}},
      {"pluto", true, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(judgeQuestionAnswer(frame, normalisedAnswer(frame, c.typed, c.caseFolding)), c.judged) << c.typed;
}

}  // namespace
}  // namespace ks
