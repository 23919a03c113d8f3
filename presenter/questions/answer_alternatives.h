#pragma once
// Cuts one answer line of a question frame into the alternatives the judge tries, in order.
#include <cstddef>
#include <optional>
#include <string_view>

namespace ks {

// Where the scan of one answer line stands. The judge starts a fresh scan for each line; the
// alternatives handed out are views into `answerLine`, which must outlive them.
struct AlternativeScan {
  std::string_view answerLine{};
  bool wholeLine = false;        // question frame with line 94 set: the line is one alternative
  std::size_t scanPosition = 0;  // first character not yet looked at
};

// The next alternative of the line, or nothing when there are no more.
// Word form: each run of non-blank characters, left to right.
// Whole-line form: the line without its trailing blanks (leading and inner blanks stay).
// A line that is empty or all blanks has none in either form.
std::optional<std::string_view> nextAlternative(AlternativeScan& scan);

}  // namespace ks
