/*
 * Counts the hints the shown frame holds and gives them out one at a time. countHints starts both
 * kinds afresh for the frame, and showHint then moves hintsGiven on and compares it with that
 * count, so counting has to come after the question state is cleared and before the first hint.
 * The outcome reaches the judges through askAgain and hintsExhausted.
 */
#include "presenter/questions/hints.h"

#include "presenter/core/presenter.h"
#include "presenter/questions/judges.h"
#include "presenter/questions/question_lines.h"
#include "presenter/questions/question_screen.h"

namespace ks {
namespace {

constexpr std::string_view NO_MORE_HINTS_TEXT = "No more hints for this question";

// A hint is there by its first line alone; only an empty line or a single blank is no hint.
int hintsHeld(const FrameSlot& frame, HintKind kind) {
  int held = 0;
  for (int n = 1; n <= HINTS_PER_KIND; ++n) {
    const std::string& first = frame.line(firstHintLine(kind, n));
    if (!first.empty() && first != " ") ++held;
  }
  return held;
}

}  // namespace

void countHints(Presenter& p) {
  const FrameSlot& frame = p.shownSlot();
  QuestionState& question = p.question;
  const bool asksHints = frame.frameType == QUESTION_FRAME || frame.frameType == TRUE_FALSE_FRAME;
  question.hint(REQUESTED_HINT) = {.hintsAvailable = asksHints ? hintsHeld(frame, REQUESTED_HINT) : 0};
  question.hint(AUTOMATIC_HINT) = {.hintsAvailable =
                                       frame.frameType == QUESTION_FRAME ? hintsHeld(frame, AUTOMATIC_HINT) : 0};
}

void showHint(Presenter& p, HintKind kind) {
  Console& console = p.pc.console;
  QuestionState& question = p.question;
  HintCounts& hints = question.hint(kind);
  p.status.statusRow = STATUS_ROW;
  clearStatusRow(p);
  console.locate(FEEDBACK_FIRST_ROW + question.feedbackRowOffset, 1);
  hints.hintsExhausted = false;
  // Counted before the test: with two hints held, the third call gets n = 3 and finds none left.
  const int n = ++hints.hintsGiven;
  if (n <= hints.hintsAvailable) {
    const FrameSlot& frame = p.shownSlot();
    for (int line = firstHintLine(kind, n); line < firstHintLine(kind, n) + HINT_LINES; ++line) {
      writeAt(p, console.cursorRow(), p.screen.textMargin + 1, frame.line(line));
    }
    p.flow.askAgain = true;
  } else if (kind == AUTOMATIC_HINT) {
    // askAgain is left alone here; judgeQuestion reads this flag and goes on to the final block.
    hints.hintsExhausted = true;
  } else {
    writeAt(p, console.cursorRow(), p.handover.messageColumn, NO_MORE_HINTS_TEXT);
    p.flow.askAgain = true;
  }
  blankAnswerRow(p);
  if (p.display.field.fieldMov == 1) writeAt(p, MOVED_ANSWER_ROW, p.screen.textMargin + 1, question.answerShown);
}

}  // namespace ks
