// Matching frames: letters for the items one entry at a time, judged against the pass mark once
// every item has one.
#include <limits>
#include <string_view>

#include "platform/dos/number_format.h"
#include "presenter/core/fold_case.h"
#include "presenter/core/presenter.h"
#include "presenter/questions/feedback_block.h"
#include "presenter/questions/judges.h"
#include "presenter/questions/question_lines.h"
#include "presenter/questions/question_screen.h"

namespace ks {
namespace {

constexpr std::string_view NO_HINTS_TEXT = "Sorry...No hints available.";
constexpr std::string_view BAD_LETTER_TEXT = "Enter one of the letters listed above";
constexpr int HINT_FIELD_BLANKS = 7;
// With n items the letters up to the (n + 2)-th of the alphabet are valid.
constexpr int DEFAULT_HIGHEST_LETTER_BASE = 98;

void writeLettersSoFar(Presenter& p) { writeMessage(p, MOVED_ANSWER_ROW, p.question.lettersSoFar); }

// Letters are compared by their code-page number, 0 to 255.
constexpr unsigned char code(char c) { return static_cast<unsigned char>(c); }

// Line 103 holds the last letter an entry may use; missing, or before "a" (a capital, say), it
// becomes the default for the number of items.
char highestLetter(Presenter& p) {
  std::string& line = p.shownSlot().line(KEEP_CASE_LINE);
  const char highest = highestLetterOf(line, p.question.itemCount);
  if (line.empty() || line.front() != highest) line = std::string(1, highest);
  return line.front();
}

// The entry checks. False: the entry was refused (or was "hint") and the item is asked again.
bool entryAccepted(Presenter& p) {
  QuestionState& question = p.question;
  Console& console = p.pc.console;
  if (question.answerText == "hint") {
    writeMessage(p, FEEDBACK_FIRST_ROW, NO_HINTS_TEXT);
    writeAt(p, ANSWER_ROW, p.screen.textMargin, blanks(HINT_FIELD_BLANKS));
    writeLettersSoFar(p);
    // An alert of the moment, not feedback: it goes as the student types the next letters.
    p.editor.rowClearedByTyping = FEEDBACK_FIRST_ROW;
    return false;
  }
  const char highest = highestLetter(p);
  question.answerText = foldCase(question.answerText);
  for (const char letter : question.answerText) {
    if (code(letter) >= 'a' && code(letter) <= code(highest)) continue;
    console.locate(FEEDBACK_FIRST_ROW, p.handover.messageColumn);
    p.pc.speaker.beep();
    console.print(BAD_LETTER_TEXT);
    blankAnswerRow(p);
    writeLettersSoFar(p);
    return false;
  }
  return true;
}

// The number at the start of the line; 0 when there is none. A number too large for any count
// is a mark no frame can reach.
double passMark(const std::string& line) {
  try {
    return numberValue(line);
  } catch (const SystemError&) {
    return std::numeric_limits<double>::infinity();
  }
}

void countRightLetters(QuestionState& question) {
  const std::size_t entered = question.answerText.size();
  for (std::size_t i = 0; i < static_cast<std::size_t>(question.itemCount) && i < entered; ++i) {
    const std::size_t item = static_cast<std::size_t>(question.itemsDone) + i;
    if (item < question.matchingKey.size() && question.answerText[i] == question.matchingKey[item])
      ++question.itemsRight;
  }
}

// The item prompt goes; with line 40 set the right letter of every item is shown.
void showCompletion(Presenter& p) {
  const QuestionState& question = p.question;
  writeAt(p, MATCHING_PROMPT_ROW, p.screen.textMargin, p.screen.blankLine, LineEnd::Stay);
  if (!isSet(p.shownSlot().line(CORRECT_ANSWERS_LINE))) return;
  std::string line = "Correct Answers";
  for (int item = 1; item <= question.itemCount; ++item) {
    line += numberText(item) + "=" + question.matchingKey[static_cast<std::size_t>(item - 1)];
  }
  writeAt(p, CORRECT_ANSWERS_ROW, p.screen.textMargin + 1, line, LineEnd::Stay);
  p.pc.console.locate(CORRECT_ANSWERS_ROW - 1, p.handover.messageColumn);
}

}  // namespace

char highestLetterOf(std::string_view line, int itemCount) {
  if (line.empty() || code(line.front()) < 'a') return static_cast<char>(itemCount + DEFAULT_HIGHEST_LETTER_BASE);
  return line.front();
}

void judgeMatching(Presenter& p) {
  QuestionState& question = p.question;
  p.flow.askAgain = true;
  if (question.itemsDone == 0) question.lettersSoFar.clear();
  if (!entryAccepted(p)) return;
  countRightLetters(question);
  question.lettersSoFar += question.answerText;
  question.itemsDone += static_cast<int>(question.answerText.size());
  if (question.itemsDone < question.itemCount) {
    blankAnswerRow(p);
    question.answerShown = question.lettersSoFar;
    writeLettersSoFar(p);
    return;
  }
  if (question.itemsRight >= passMark(p.shownSlot().line(PASS_MARK_LINE))) {
    question.blockBase = RIGHT_BLOCK;
    bumpCounter(p, MATCHING_RIGHT);
  } else {
    question.blockBase = WRONG_BLOCK;
    bumpCounter(p, MATCHING_WRONG);
  }
  showCompletion(p);
  question.answerShown = question.lettersSoFar;
  runFeedbackBlock(p);
  p.flow.askAgain = false;
  p.flow.questionDone = true;
}

}  // namespace ks
