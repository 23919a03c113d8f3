#include "presenter/questions/feedback_block.h"

#include <algorithm>

#include "presenter/core/flow_commands.h"
#include "presenter/core/presenter.h"
#include "presenter/graphics/advanced_line.h"
#include "presenter/questions/question_lines.h"
#include "presenter/questions/question_screen.h"

namespace ks {
namespace {

// The branch line, through the jump of the typed commands; "end" leaves the lesson from there.
void runBranchLine(Presenter& p, const std::string& line) {
  const std::size_t length = static_cast<std::size_t>(std::max(p.index.labelFieldLength, 0));
  p.flow.targetLabel = normaliseTarget(p, std::string_view(line).substr(0, length));
  findTarget(p);
}

void runBlockLine(Presenter& p, int k, const std::string& line) {
  QuestionState& question = p.question;
  switch (k) {
    case FINISH_LINE:
      p.flow.askAgain = false;
      question.finishSeen = true;
      return;
    case BRANCH_LINE:
      runBranchLine(p, line);
      return;
    case ADVANCED_LINE:
      runAdvancedLine(p, std::string_view(line).substr(0, ADVANCED_COMMAND_LENGTH));
      return;
    case MUSIC_LINE:
      runMusicLine(p, line);
      return;
    case HIGHLIGHT_LINE:
      runHighlightList(p, line);
      return;
  }
}

bool skipped(const Presenter& p, int k, const std::string& line) {
  if (!isSet(line)) return true;
  if (k == HIGHLIGHT_LINE && line.size() < 2) return true;
  // A finish line before it ends the question, unless the answer is asked again.
  return k == BRANCH_LINE && p.question.finishSeen && !p.flow.askAgain;
}

// Three rows of text below those this judgement has written already. The feedback area ends at
// row 23: text that would reach the alert and status rows is not written.
void writeFeedbackText(Presenter& p, int base) {
  QuestionState& question = p.question;
  int row = FEEDBACK_FIRST_ROW + question.feedbackRowOffset;
  for (int n = 0; n < FEEDBACK_TEXT_LINES; ++n, ++row) {
    if (row > FEEDBACK_LAST_ROW) break;
    writeAt(p, row, p.screen.textMargin + 1, p.shownSlot().line(base + FEEDBACK_TEXT_LINE + n));
  }
  question.feedbackRowOffset += FEEDBACK_TEXT_LINES;
}

void setColours(Presenter& p, Colours colours) { p.pc.console.setColours(colours.foreground, colours.background); }

// The answer moves below the feedback (mov 1); in the final block only when it is highlighted.
void showMovedAnswer(Presenter& p, int base) {
  const QuestionState& question = p.question;
  p.pc.console.locate(MOVED_ANSWER_ROW, p.screen.textMargin + 1);
  if (question.answerHighlight) setColours(p, *question.answerHighlight);
  if (p.display.field.fieldMov != 1) return;
  if (base == FINAL_BLOCK && !question.answerHighlight) return;
  p.pc.console.print(question.answerShown.substr(0, static_cast<std::size_t>(std::max(p.recordLength() - 2, 0))));
}

// A field inside the frame text: blanked when the answer has moved, or the answer shown there
// again in its highlight.
void showAnswerInField(Presenter& p) {
  const AnswerField& field = p.display.field;
  const QuestionState& question = p.question;
  if (field.fieldRow > 15) return;
  Console& console = p.pc.console;
  console.locate(field.fieldRow, p.screen.textMargin + field.fieldCol);
  if (field.fieldMov == 1) {
    normalColours(p);
    console.print(blanks(field.fieldLen), LineEnd::Stay);
  } else if (question.answerHighlight) {
    setColours(p, *question.answerHighlight);
    console.print(fieldText(p, question.answerShown), LineEnd::Stay);
  }
  console.print("");
}

}  // namespace

void runFeedbackBlock(Presenter& p) {
  QuestionState& question = p.question;
  const int base = question.blockBase;
  question.finishSeen = false;
  question.answerHighlight.reset();
  for (int k = FINISH_LINE; k >= HIGHLIGHT_LINE; --k) {
    // A copy: the branch may restart the lesson, and the slot is not to be read through it.
    const std::string line = p.shownSlot().line(base + k);
    if (skipped(p, k, line)) continue;
    runBlockLine(p, k, line);
  }
  writeFeedbackText(p, base);
  blankAnswerRow(p);
  showMovedAnswer(p, base);
  showAnswerInField(p);
  normalColours(p);
  if (p.flow.branchState != NO_BRANCH) p.loader.showSlot = 0;
}

}  // namespace ks
