// True/false frames: the student's word against the key that line 16 gives.
#include <array>
#include <string_view>

#include "presenter/core/presenter.h"
#include "presenter/questions/feedback_block.h"
#include "presenter/questions/hints.h"
#include "presenter/questions/judges.h"
#include "presenter/questions/question_lines.h"
#include "presenter/questions/question_screen.h"

namespace ks {
namespace {

// SAYS_NOTHING is a value of its own so that an unknown word is refused instead of being judged as
// "false".
enum Says : int { SAYS_NOTHING = 0, SAYS_TRUE = 1, SAYS_FALSE = 2 };

struct TrueFalseWord {
  std::string_view word;
  Says says;
};

// Compared with the whole entry as typed, only folded to lower case.
constexpr std::array<TrueFalseWord, 8> TRUE_FALSE_WORDS = {{
    {"t", SAYS_TRUE},
    {"true", SAYS_TRUE},
    {"y", SAYS_TRUE},
    {"yes", SAYS_TRUE},
    {"f", SAYS_FALSE},
    {"false", SAYS_FALSE},
    {"n", SAYS_FALSE},
    {"no", SAYS_FALSE},
}};

constexpr std::string_view TRUE_FALSE_REFUSED_TEXT = "Enter  true or false, or yes or no";

// Only a whole word counts: "tru" or "true " matches no table entry and says nothing.
Says wordSays(std::string_view lowerEntry) {
  for (const TrueFalseWord& word : TRUE_FALSE_WORDS) {
    if (word.word == lowerEntry) return word.says;
  }
  return SAYS_NOTHING;
}

}  // namespace

// A hint request or an unknown word returns early with askAgain set, before any counter is bumped
// or block is run, so neither costs the student an attempt.
void judgeTrueFalse(Presenter& p) {
  const FrameSlot& frame = p.shownSlot();
  p.question.answerShown = p.entry.entryText;
  if (p.entry.lowerEntry == "hint") {
    showHint(p, REQUESTED_HINT);
    p.flow.askAgain = true;
    p.flow.questionDone = false;
    return;
  }
  const Says says = wordSays(p.entry.lowerEntry);
  if (says == SAYS_NOTHING) {
    writeMessage(p, FEEDBACK_FIRST_ROW, TRUE_FALSE_REFUSED_TEXT);
    blankAnswerRow(p);
    p.flow.askAgain = true;
    return;
  }
  Says key = SAYS_TRUE;
  if (!isSet(frame.line(TRUE_FALSE_KEY_LINE))) {
    key = SAYS_FALSE;
    // Neither line tells the answer: the author forgot the key.
    if (frame.line(TRUE_FALSE_DEFECT_LINE).empty()) bumpCounter(p, DEFECT_COUNT);
  }
  p.flow.questionDone = true;
  if (says == key) {
    p.question.blockBase = RIGHT_BLOCK;
    bumpCounter(p, TRUE_FALSE_RIGHT);
  } else {
    p.question.blockBase = WRONG_BLOCK;
    bumpCounter(p, TRUE_FALSE_WRONG);
  }
  // The block is found through blockBase, so both branches set it first.
  runFeedbackBlock(p);
}

}  // namespace ks
