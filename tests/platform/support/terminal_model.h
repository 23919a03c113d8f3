#pragma once
// A small terminal for tests: applies the bytes the terminal backend sends to a grid of cells, as
// a terminal with automatic wrap off does, so a test can compare what the user would see with
// the picture that was meant. Sequences it does not know fail the test. Its erases (ED 2, EL,
// ECH) leave blanks in the pen's colours, as xterm's background colour erase does, or, for a
// terminal without it, in the model's own default look, which no picture has.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/backends/terminal/picture.h"

namespace ks::test {

class TerminalModel {
 public:
  enum class Erase { InPen, InDefault };
  TerminalModel(int columns, int rows, Erase erase = Erase::InPen)
      : columns_(columns), rows_(rows), cells_(columns * rows), erase_(erase) {}

  void apply(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1B) {
        i = control(bytes, i);
      } else if (c == '\r') {
        column_ = 0;
        ++i;
      } else if (c == '\n') {
        if (row_ + 1 < rows_) ++row_;
        ++i;
      } else if (c == '\b') {
        if (column_ > 0) --column_;
        ++i;
      } else if (c == '\a') {
        ++bells;
        ++i;
      } else {
        i = glyph(bytes, i);
      }
    }
  }

  // Row and column count from 0 here, while the positions in the escape sequences count from 1.
  const PictureCell& at(int row, int column) const { return cells_[row * columns_ + column]; }
  std::string rowText(int row) const {
    std::string text;
    for (int c = 0; c < columns_; ++c) appendUtf8(text, at(row, c).glyph);
    return text;
  }

  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  bool cursorVisible = true;
  int cursorShape = 0;  // the DECSCUSR number last set
  int bells = 0;
  int erases = 0;
  // The rows that characters or erases were written to, for what an update touches.
  std::set<int> rowsWritten;

 private:
  std::size_t glyph(std::string_view bytes, std::size_t i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    cells_[row_ * columns_ + column_] = PictureCell{c, pen_};
    rowsWritten.insert(row_);
    if (column_ + 1 < columns_) ++column_;
    return i + length;
  }

  std::size_t control(std::string_view bytes, std::size_t i) {
    if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
      ADD_FAILURE() << "unexpected escape at byte " << i;
      return i + 1;
    }
    std::size_t end = i + 2;
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
    const std::string_view body = bytes.substr(i + 2, end - i - 2);
    const char final = bytes[end];
    sequence(body, final);
    return end + 1;
  }

  static std::vector<int> numbers(std::string_view body) {
    std::vector<int> values;
    int value = 0;
    bool any = false;
    for (const char c : body) {
      if (c >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        any = true;
      } else if (c == ';') {
        values.push_back(value);
        value = 0;
        any = false;
      }
    }
    // An empty body gives no numbers, so the callers' defaults apply, but a trailing semicolon
    // still counts: "5;" gives 5 and 0.
    if (any || !values.empty()) values.push_back(value);
    return values;
  }

  void sequence(std::string_view body, char final) {
    const std::vector<int> n = numbers(body);
    const auto arg = [&n](std::size_t k, int otherwise) { return k < n.size() ? n[k] : otherwise; };
    if (!body.empty() && body[0] == '?') {
      if (final == 'h' || final == 'l') {
        if (arg(0, 0) == 25) cursorVisible = final == 'h';
        return;
      }
      if (final == 'c') return;
    }
    switch (final) {
      case 'H':
        row_ = arg(0, 1) - 1;
        column_ = arg(1, 1) - 1;
        return;
      case 'G':
        column_ = arg(0, 1) - 1;
        return;
      case 'C':
        column_ = std::min(column_ + std::max(arg(0, 1), 1), columns_ - 1);
        return;
      case 'J':
        if (arg(0, 0) != 2) ADD_FAILURE() << "the model erases only the whole screen";
        blank(0, columns_ * rows_);
        return;
      case 'K':
        if (arg(0, 0) != 0) ADD_FAILURE() << "the model erases only to the end of the line";
        blank(row_ * columns_ + column_, columns_ - column_);
        return;
      case 'X':
        blank(row_ * columns_ + column_, std::min(std::max(arg(0, 1), 1), columns_ - column_));
        return;
      case 'q':
        cursorShape = arg(0, 0);
        return;
      case 'm':
        sgr(n.empty() ? std::vector<int>{0} : n);
        return;
      default:
        ADD_FAILURE() << "unexpected sequence ESC [" << body << final;
    }
  }

  void sgr(const std::vector<int>& n) {
    for (std::size_t k = 0; k < n.size(); ++k) {
      switch (n[k]) {
        case 0: pen_ = CellLook{}; break;
        case 4: pen_.underline = true; break;
        case 24: pen_.underline = false; break;
        case 5: pen_.blink = true; break;
        case 25: pen_.blink = false; break;
        case 38:
        case 48: {
          // A colour takes five numbers, such as 38;2;255;255;85. Skipping four here and one in
          // the loop lands on the next attribute, so one sequence can set both colours.
          if (k + 4 >= n.size() || n[k + 1] != 2) {
            ADD_FAILURE() << "the model knows only true colour";
            return;
          }
          const Rgb colour{static_cast<std::uint8_t>(n[k + 2]), static_cast<std::uint8_t>(n[k + 3]),
                           static_cast<std::uint8_t>(n[k + 4])};
          (n[k] == 38 ? pen_.foreground : pen_.background) = colour;
          k += 4;
          break;
        }
        default: ADD_FAILURE() << "unexpected SGR " << n[k];
      }
    }
  }

  // Erased cells: the pen's colours without its blink and underline, or the default look.
  void blank(int from, int count) {
    ++erases;
    PictureCell erased{U' ', CellLook{{1, 2, 3}, {4, 5, 6}}};
    if (erase_ == Erase::InPen) erased.look = CellLook{pen_.foreground, pen_.background};
    for (int k = 0; k < count; ++k) {
      cells_[from + k] = erased;
      rowsWritten.insert((from + k) / columns_);
    }
  }

  int columns_;
  int rows_;
  std::vector<PictureCell> cells_;
  Erase erase_;
  int row_ = 0;
  int column_ = 0;
  CellLook pen_{};
};

// The bytes of a picture's characters from each row's first to its last non-blank: what any
// drawing of it must send at least.
inline std::size_t textBytesOf(const Picture& picture) {
  std::size_t text = 0;
  for (int row = 0; row < picture.size.rows; ++row) {
    std::string line;
    for (int column = 0; column < picture.size.columns; ++column) appendUtf8(line, picture.at(row, column).glyph);
    const std::size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos) text += line.find_last_not_of(' ') + 1 - first;
  }
  return text;
}

}  // namespace ks::test
