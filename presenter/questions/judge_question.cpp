// Question frames: anticipated wrong answers first, then the right answers, then the automatic
// hints, and the final block when those are used up.
#include "presenter/core/presenter.h"
#include "presenter/questions/answer_line_match.h"
#include "presenter/questions/feedback_block.h"
#include "presenter/questions/hints.h"
#include "presenter/questions/judges.h"
#include "presenter/questions/question_lines.h"

namespace ks {
namespace {

bool lineMatches(const Presenter& p, int line) {
  const FrameSlot& frame = p.shownSlot();
  const std::string& answers = frame.line(line);
  if (answers.empty()) return false;
  return answerLineMatches(p.question.answerText, answers, isSet(frame.line(KEEP_BLANKS_LINE)));
}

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
// (the final block follows) or branches. True: one of the lines matched.
bool judgedWrong(Presenter& p) {
  for (int m = 1; m <= ANTICIPATED_WRONG_LINES; ++m) {
    if (!lineMatches(p, wrongAnswerLine(m))) continue;
    p.flow.askAgain = true;
    bumpCounter(p, QUESTION_WRONG);
    runBlock(p, wrongAnswerBlock(m));
    if (p.question.finishSeen) finalBlock(p);
    return true;
  }
  return false;
}

bool judgedRight(Presenter& p) {
  for (int line = RIGHT_ANSWER_FIRST_LINE; line <= RIGHT_ANSWER_LAST_LINE; ++line) {
    if (!lineMatches(p, line)) continue;
    bumpCounter(p, QUESTION_RIGHT);
    runBlock(p, RIGHT_BLOCK);
    p.flow.questionDone = true;
    if (p.question.finishSeen) finalBlock(p);
    return true;
  }
  return false;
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
  if (judgedWrong(p) || judgedRight(p)) return;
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
