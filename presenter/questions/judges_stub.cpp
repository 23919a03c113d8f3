// Stand-ins for the question judges until they are written: every entry is taken as an answer
// the lesson did not anticipate, with no hint left, so each answer frame ends after one entry
// with no feedback. This file goes when the judges land.
#include "presenter/core/presenter.h"
#include "presenter/questions/judges.h"

namespace ks {

void clearQuestionState(Presenter&) {}

void clearFeedbackArea(Presenter& p) {
  for (int row = 17; row <= 23; ++row) writeAt(p, row, p.screen.textMargin, p.screen.blankLine);
}

void countHints(Presenter&) {}
void prepareMatching(Presenter&) {}
void matchingItemPrompt(Presenter&) {}

void judgeQuestion(Presenter& p) {
  bumpCounter(p, QUESTION_UNANTICIPATED);
  bumpCounter(p, QUESTION_GIVEN_UP);
  p.flow.askAgain = false;
  p.flow.questionDone = true;
}

void judgeTrueFalse(Presenter& p) { p.flow.questionDone = true; }
void judgeMatching(Presenter& p) {
  p.flow.askAgain = false;
  p.flow.questionDone = true;
}

}  // namespace ks
