#pragma once
// The one-line answer field in which the student types answers and commands on answer frames,
// and where the page keys are taken while such a frame is on the screen.
#include <string>
#include <string_view>

namespace ks {

inline constexpr std::string_view FILLED_UP_TEXT = " I'M ALL FILLED UP! ";
inline constexpr std::string_view LAST_PAGE_TEXT = " YOU'RE AT THE LAST PAGE ";
inline constexpr std::string_view FIRST_PAGE_TEXT = " YOU'RE AT THE FIRST PAGE ";

struct AnswerEditor {
  std::string editBuffer;  // the field, blanks where nothing was typed
  int editLength = 0;      // fieldLen
  int editPos = 0;         // characters before the cursor
  int editColumn = 0;      // screen column of the field's first character
  bool insertMode = false;
  // A row whose message stands only until the student types: blanked at the first key of the
  // next entry (0: none). The editor forgets it when it returns.
  int rowClearedByTyping = 0;
};

struct Presenter;

// Runs the field until Enter (entryText and editBuffer hold the answer, trimmed) or a page key
// that moves the review (editBuffer and entryText empty, pageKey set, historyCur moved).
void editAnswer(Presenter& p);

}  // namespace ks
