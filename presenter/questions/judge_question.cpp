// Question frames: anticipated wrong answers first, then the right answers, then the automatic
// hints, and the final block when those are used up.
#include "presenter/core/presenter.h"
#include "presenter/judge.h"
#include "presenter/questions/feedback_block.h"
#include "presenter/questions/hints.h"
#include "presenter/questions/judges.h"
#include "presenter/questions/question_lines.h"

namespace ks {
namespace {

void runBlock(Presenter& p, int base) {
  p.question.blockBase = base;
  runFeedbackBlock(p);
}

void finalBlock(Presenter& p) {
  p.flow.askAgain = false;
  runBlock(p, FINAL_BLOCK);
  p.flow.questionDone = true;
}

// An answer the author foresaw as wrong is asked again, unless its block finishes the question
// (the final block follows) or branches.
void judgedWrong(Presenter& p, int m) {
  p.flow.askAgain = true;
  bumpCounter(p, QUESTION_WRONG);
  runBlock(p, wrongAnswerBlock(m));
  if (p.question.finishSeen) finalBlock(p);
}

void judgedRight(Presenter& p) {
  bumpCounter(p, QUESTION_RIGHT);
  runBlock(p, RIGHT_BLOCK);
  p.flow.questionDone = true;
  if (p.question.finishSeen) finalBlock(p);
}

}  // namespace

void judgeQuestion(Presenter& p) {
  QuestionState& question = p.question;
  question.feedbackRowOffset = 0;
  question.answerShown = p.entry.entryText;
  if (p.entry.lowerEntry == "hint") {
    showHint(p, REQUESTED_HINT);
    return;
  }
  const AnswerJudgement judgement = judgeQuestionAnswer(p.shownSlot(), question.answerText);
  switch (judgement.verdict) {
    case AnswerVerdict::AnticipatedWrong: return judgedWrong(p, judgement.anticipated);
    case AnswerVerdict::Right: return judgedRight(p);
    case AnswerVerdict::Unanticipated: break;
  }
  bumpCounter(p, QUESTION_UNANTICIPATED);
  showHint(p, AUTOMATIC_HINT);
  if (!question.hint(AUTOMATIC_HINT).hintsExhausted) {
    p.flow.askAgain = true;
    return;
  }
  bumpCounter(p, QUESTION_GIVEN_UP);
  finalBlock(p);
}

}  // namespace ks
