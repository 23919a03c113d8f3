#include "instructor/author/frame_marks.h"

#include <algorithm>
#include <array>

#include "presenter/frame_view.h"
#include "lesson/lesson_plan.h"

namespace ks {
namespace {

constexpr std::array<MarkBlock, 6> QUESTION_BLOCKS = {{{"right", RIGHT_BLOCK},
                                                       {"wrong 1", wrongAnswerBlock(1)},
                                                       {"wrong 2", wrongAnswerBlock(2)},
                                                       {"wrong 3", wrongAnswerBlock(3)},
                                                       {"wrong 4", wrongAnswerBlock(4)},
                                                       {"final", FINAL_BLOCK}}};
constexpr std::array<MarkBlock, 2> TWO_BLOCKS = {{{"right", RIGHT_BLOCK}, {"wrong", WRONG_BLOCK}}};

// The order the mark key goes through; a blank is bright.
constexpr std::array<char, 5> MARK_CYCLE = {' ', '2', '3', '4', '0'};

struct MarkName {
  char code;
  std::string_view name;
};
constexpr std::array<MarkName, 7> MARK_NAMES = {{{' ', "bright"},
                                                 {'1', "bright"},
                                                 {'2', "reverse"},
                                                 {'3', "blinking"},
                                                 {'4', "bright blinking"},
                                                 {'5', "normal"},
                                                 {'0', "hidden"}}};

struct ReadList {
  std::vector<HighlightItem> items;
  std::string unread;  // from the character that ended the list, kept as it stands
};

// Takes items until the parser finds none. The start of each attempt is remembered so that the
// tail is cut from there, wherever the failed attempt left position. Leading commas and blanks are
// dropped from the tail; if nothing else is left, find_first_not_of gives npos, which min turns
// into the whole length, and the tail is empty.
ReadList readList(std::string_view list) {
  ReadList read;
  std::size_t position = 0;
  for (;;) {
    const std::size_t start = position;
    const HighlightItem item = parseHighlightItem(list, position);
    if (item.found) {
      read.items.push_back(item);
      continue;
    }
    std::string_view rest = list.substr(std::min(start, list.size()));
    rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(", ")));
    read.unread = std::string(rest);
    return read;
  }
}

// An item as the presenter reads it back: rows 10 to 15 always carry a code digit.
std::string itemText(const HighlightItem& item) {
  // "ans" rather than "a": a list of one character is never read.
  if (item.isAnswer) return item.code == ' ' ? "ans" : std::string("a") + item.code;
  // A bright row 12 is written "q121", while a bright row 5 stays "q5".
  const char code = item.code == ' ' && item.row >= 10 ? '1' : item.code;
  return "q" + std::to_string(item.row) + (code == ' ' ? "" : std::string(1, code));
}

}  // namespace

std::vector<MarkBlock> markBlocks(int frameType) {
  switch (frameType) {
    case lesson::QUESTION_FRAME: return {QUESTION_BLOCKS.begin(), QUESTION_BLOCKS.end()};
    case lesson::TRUE_FALSE_FRAME:
    case lesson::MATCHING_FRAME: return {TWO_BLOCKS.begin(), TWO_BLOCKS.end()};
    default: return {};
  }
}

std::map<int, char> rowMarks(std::string_view list) {
  std::map<int, char> marks;
  // The presenter passes over a list that is not set, or is a single character.
  if (list.size() < 2 || !isSet(list)) return marks;
  for (const HighlightItem& item : readList(list).items)
    if (!item.isAnswer) marks[item.row] = item.code;
  return marks;
}

// The first item for the row takes the new code in its old place and further items for that row
// are dropped, so one is left: "q5 q122 q53" with row 5 set to '2' becomes "q52 q122". With no
// code they are all dropped, and a row not yet in the list goes behind the parsed items.
std::string withRowMark(std::string_view list, int row, std::optional<char> code) {
  const ReadList read = readList(list);
  std::vector<HighlightItem> items;
  bool placed = false;
  for (const HighlightItem& item : read.items) {
    if (item.isAnswer || item.row != row) {
      items.push_back(item);
    } else if (!placed && code) {
      HighlightItem marked = item;
      marked.code = *code;
      items.push_back(marked);
      placed = true;
    }
  }
  if (!placed && code) {
    HighlightItem marked;
    marked.found = true;
    marked.row = row;
    marked.code = *code;
    items.push_back(marked);
  }
  std::string text;
  for (const HighlightItem& item : items) text += (text.empty() ? "" : " ") + itemText(item);
  // A comma ends the last item, so that what follows cannot be read as its digits.
  if (!read.unread.empty()) text += (text.empty() ? "" : ",") + read.unread;
  return text;
}

// '1' and blank are both bright, so '1' steps on to '2' as blank does. A code outside the cycle,
// such as '5', goes to no mark, just as the last one does.
std::optional<char> nextMark(std::optional<char> code) {
  if (!code) return MARK_CYCLE.front();
  const char current = *code == '1' ? ' ' : *code;
  const auto at = std::ranges::find(MARK_CYCLE, current);
  if (at == MARK_CYCLE.end() || at + 1 == MARK_CYCLE.end()) return std::nullopt;
  return *(at + 1);
}

std::string_view markName(char code) {
  const auto found = std::ranges::find(MARK_NAMES, code, &MarkName::code);
  return found == MARK_NAMES.end() ? "normal" : found->name;
}

}  // namespace ks
