#pragma once
// Hints: two that the student asks for with the word "hint" (question and true/false frames), and
// two that a question frame gives by itself after an answer it did not anticipate.
#include "lesson/lesson_format.h"
#include "presenter/questions/question_state.h"

namespace ks {

struct Presenter;

constexpr int firstHintLine(HintKind kind, int n) {
  return (kind == REQUESTED_HINT ? REQUESTED_HINT_LINE : AUTOMATIC_HINT_LINE) + HINT_LINES * (n - 1);
}

// The next hint of the kind in the feedback area, and askAgain set. With none left, a requested
// hint says so (and askAgain is set); an automatic one sets hintsExhausted and writes nothing.
void showHint(Presenter& p, HintKind kind);

}  // namespace ks
