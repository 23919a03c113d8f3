/*
 * Writes and blanks the rows below the frame text and resets the question state between frames.
 */
#include "presenter/questions/question_screen.h"

#include <algorithm>

#include "presenter/core/presenter.h"
#include "presenter/questions/judges.h"
#include "presenter/questions/question_lines.h"

namespace ks {

// Hint counts and matching items go too, so countHints and prepareMatching must run after this.
void clearQuestionState(Presenter& p) { p.question = QuestionState{}; }

void clearFeedbackArea(Presenter& p) {
  for (int row = FEEDBACK_FIRST_ROW; row <= FEEDBACK_LAST_ROW; ++row)
    writeAt(p, row, p.screen.textMargin, p.screen.blankLine);
}

void blankAnswerRow(Presenter& p) { writeAt(p, ANSWER_ROW, p.screen.textMargin, p.screen.blankLine); }

void writeMessage(Presenter& p, int row, std::string_view text) { writeAt(p, row, p.handover.messageColumn, text); }

// With fieldLen 4, "abcdef" gives "abcd" and "ab" gives "ab" and two blanks; a negative length
// counts as 0.
std::string fieldText(const Presenter& p, std::string_view text) {
  const auto length = static_cast<std::size_t>(std::max(p.display.field.fieldLen, 0));
  std::string shown(text.substr(0, length));
  shown.resize(length, ' ');
  return shown;
}

}  // namespace ks
