#include "presenter/questions/highlight_list.h"

namespace ks {
namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Finds the item's letter. False: the list is used up, or refused is set.
bool readItemLetter(std::string_view list, std::size_t& position, HighlightItem& item) {
  while (++position <= list.size()) {
    const char c = list[position - 1];
    if (c == ',' || c == ' ') continue;
    if (c == 'q') return true;
    if (c == 'a') {
      item.isAnswer = true;
      if (list.substr(position - 1, 3) == "ans") position += 2;
      return true;
    }
    item.refused = true;
    return false;
  }
  return false;
}

// Reads the digits after the item's letter; false when a character refused the list.
bool readItemBody(std::string_view list, std::size_t& position, HighlightItem& item) {
  int digits = 0;
  int secondDigit = 0;
  for (std::size_t i = position + 1;; ++i) {
    if (i > list.size()) {
      position = i;
      return true;
    }
    const char c = list[i - 1];
    if (c == 'q' || c == 'a' || c == ',') {
      position = i - 1;
      return true;
    }
    if (c == ' ') continue;
    if (!isDigit(c)) {
      item.refused = true;
      return false;
    }
    const int d = c - '0';
    if (item.isAnswer) {
      // 6 to 9 are read but leave the code blank.
      if (d <= 5) item.code = c;
      position = i;
      return true;
    }
    ++digits;
    if (digits == 1) {
      item.row = d;
    } else if (digits == 2) {
      secondDigit = d;
      item.code = c;
    } else {
      item.row = 10 * item.row + secondDigit;
      item.code = c;
      position = i;
      return true;
    }
  }
}

}  // namespace

HighlightItem parseHighlightItem(std::string_view list, std::size_t& position) {
  HighlightItem item;
  if (!readItemLetter(list, position, item)) return item;
  if (!readItemBody(list, position, item)) return item;
  item.found = item.isAnswer || item.row > 0;
  return item;
}

}  // namespace ks
