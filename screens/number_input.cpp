/*
 * Reads a typed line with its own echo and editing, and turns such a line into a number where one
 * is wanted. readEntry does the typing for both inputNumber and typeLine; they differ in what Esc
 * does. inputNumber passes the text to numberEntry and asks again until it gets a value.
 */
#include "screens/number_input.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "screens/screens.h"
#include "screens/keys.h"
#include "screens/screen_writing.h"
#include "platform/dos/number_format.h"
#include "platform/error.h"

namespace ks {
namespace {

constexpr std::size_t MAX_ENTRY = 255;
constexpr int LAST_TYPING_ROW = SCREEN_ROWS - 1;  // an entry never reaches the label row
constexpr int FIRST_PRINTABLE = 32;

// isdigit is undefined for negative values, which a plain char above 127 may have, hence the cast.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::size_t skipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && isDigit(text[at])) ++at;
  return at;
}

// Where character i of an entry that starts at (row, column) is shown, the entry wrapping at
// the screen's edge as the console wraps it.
struct EntryCells {
  int row;
  int column;
  int width;
  // An entry starting at column 78 of 80 shows character 3, counted from 0, at (77 + 3) / 80 = 1
  // row further down, in column 1.
  int rowOf(std::size_t i) const { return row + (column - 1 + static_cast<int>(i)) / width; }
  int columnOf(std::size_t i) const { return (column - 1 + static_cast<int>(i)) % width + 1; }
  // One cell is kept free for the cursor after the last character. From column 71 of the last
  // typing row, 10 cells are left and 9 characters fit.
  std::size_t room() const {
    const int cells = (LAST_TYPING_ROW - row + 1) * width - (column - 1);
    return std::min<std::size_t>(MAX_ENTRY, cells > 0 ? static_cast<std::size_t>(cells - 1) : 0);
  }
};

// Leaves the cursor at the first blanked cell, where typing goes on.
void blankFrom(Console& console, const EntryCells& cells, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    console.locate(cells.rowOf(i), cells.columnOf(i));
    console.print(" ", LineEnd::Stay);
  }
  console.locate(cells.rowOf(from), cells.columnOf(from));
}

// One entry, typed at the cursor and echoed, up to Enter; Esc takes back the whole entry, or
// gives it up when escCancels.
std::optional<std::string> readEntry(Screens& screens, std::size_t maxLength, bool escCancels) {
  Console& console = screens.pc.console;
  // The start is taken once, before any echo moves the cursor; every later position is worked out
  // from it.
  const EntryCells cells{console.cursorRow(), console.cursorColumn(), console.width()};
  const std::size_t room = std::min(maxLength, cells.room());
  std::string entry;
  console.showCursor(true);
  for (;;) {
    const std::string key = screens.pc.keyboard.waitKey();
    if (key.size() != 1) continue;  // extended keys do nothing here
    const char c = key.front();
    if (c == key::ENTER) break;
    if (c == key::BACKSPACE && !entry.empty()) {
      entry.pop_back();
      // After pop_back the size is the index of the character just removed, so exactly its cell is
      // blanked.
      blankFrom(console, cells, entry.size(), entry.size() + 1);
    } else if (c == key::ESC) {
      // Blanking needs the old length, so it comes before the entry is cleared.
      blankFrom(console, cells, 0, entry.size());
      entry.clear();
      if (escCancels) {
        console.showCursor(false);
        return std::nullopt;
      }
    } else if (static_cast<unsigned char>(c) >= FIRST_PRINTABLE && entry.size() < room) {
      entry += c;
      console.print(key, LineEnd::Stay);
    } else {
      beep(screens);
    }
  }
  console.showCursor(false);
  return entry;
}

}  // namespace

// The form is checked completely before numberValue is called. " -1.5E3 " passes, while "1 2",
// "1E" and "12x" give nothing.
std::optional<double> numberEntry(std::string_view entry) {
  const auto first = entry.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const std::string_view number = entry.substr(first, entry.find_last_not_of(' ') - first + 1);
  std::size_t at = number.front() == '+' || number.front() == '-' ? 1 : 0;
  const std::size_t intStart = at;
  at = skipDigits(number, at);
  // A digit on either side of the point is enough, so "5." and ".5" are numbers but "." is not.
  bool digits = at > intStart;
  if (at < number.size() && number[at] == '.') {
    const std::size_t fraction = at + 1;
    at = skipDigits(number, fraction);
    digits = digits || at > fraction;
  }
  if (!digits) return std::nullopt;
  if (at < number.size() && std::string_view("EeDd").find(number[at]) != std::string_view::npos) {
    std::size_t exponent = at + 1;
    if (exponent < number.size() && (number[exponent] == '+' || number[exponent] == '-')) ++exponent;
    at = skipDigits(number, exponent);
    if (at == exponent) return std::nullopt;
  }
  if (at != number.size()) return std::nullopt;
  try {
    return numberValue(number);
  } catch (const SystemError&) {
    return std::nullopt;  // too large for a number: the student types it again
  }
}

double inputNumber(Screens& screens, std::string_view prompt) {
  Console& console = screens.pc.console;
  for (;;) {
    console.print(prompt, LineEnd::Stay);
    // Without escCancels readEntry has no empty result, so it can be read directly.
    const std::string entry = *readEntry(screens, MAX_ENTRY, false);
    if (const auto value = numberEntry(entry)) return *value;
    console.print("");
    console.print(REDO_FROM_START);
  }
}

// Enter on an empty line returns an empty string, which differs from the missing value that Esc
// gives.
std::optional<std::string> typeLine(Screens& screens, std::size_t maxLength) {
  return readEntry(screens, maxLength, true);
}

}  // namespace ks
