#pragma once
// The highlight list of a feedback block: items that show frame lines, or the answer, again in
// the colours of a highlight code. "q" and a row (and a code), or "a"/"ans" and a code; blanks
// and commas between items are skipped.
#include <cstddef>
#include <string_view>

namespace ks {

struct HighlightItem {
  bool found = false;     // an item to carry out
  bool refused = false;   // a character that cannot stand here: the rest of the list is ignored
  bool isAnswer = false;  // "a" or "ans": the answer, rather than a frame line
  int row = 0;            // line item: the frame row
  char code = ' ';        // highlight code character; a blank means bright
};

// Reads the item after `position` (the characters of the list already read; 0 at the start) and
// leaves `position` at the item's last character. Neither found nor refused: the list is used up,
// or a line item had row 0; either way the list ends there.
HighlightItem parseHighlightItem(std::string_view list, std::size_t& position);

}  // namespace ks
