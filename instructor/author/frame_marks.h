#pragma once
// The highlight marks of a frame: the rows a feedback block shows again in the colours of a
// highlight code once the student has answered (the block's highlight list, "q5 q122 a2"). The
// frame editor shows a block's marks as the student sees them and lets the instructor mark a row.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

struct MarkBlock {
  std::string_view name;  // "right", "wrong 1", "final" ...
  int base = 0;           // the block is lines base + 1 to base + 8; its highlight list is base + 1
};

// The feedback blocks of a frame kind; none for a text frame.
std::vector<MarkBlock> markBlocks(int frameType);

// The code each row of the frame ends up shown in, the list read as the presenter reads it (a
// later item for a row wins; a blank code is bright; a list that is not set shows nothing).
std::map<int, char> rowMarks(std::string_view list);

// The list with the row marked in a code, or its marks taken away (none). The other items keep
// their order; what the presenter never reads (after a character that ends the list) is kept
// behind them.
std::string withRowMark(std::string_view list, int row, std::optional<char> code);

// The mark after this one when the instructor presses the mark key: none, bright, reverse,
// blinking, bright blinking, hidden, none again.
std::optional<char> nextMark(std::optional<char> code);
// "bright", "reverse", ... for the code of a mark.
std::string_view markName(char code);

}  // namespace ks
