#include "platform/console/console.h"

#include <algorithm>

#include "platform/console/graphic_memory.h"
#include "platform/error.h"

namespace ks {
namespace {

constexpr int SCROLL_BOTTOM = 24;  // rows 1-24 scroll; row 25 belongs to the label line
constexpr int PRINT_ZONE = 14;
constexpr int KEY_COUNT = 10;
constexpr int KEY_SLOT = 8;        // digit, six label characters, a blank
constexpr int KEY_LABEL_CHARS = 6;
constexpr int MAX_COLOUR_FOREGROUND = 31;
constexpr int MAX_COLOUR_BACKGROUND = 15;
constexpr int MAX_BORDER = 15;
constexpr int MAX_SCAN_LINE = 31;

void requireRange(int value, int low, int high) {
  if (value < low || value > high) throw SystemError(ERR_ILLEGAL_FUNCTION_CALL);
}

std::uint8_t attributeOf(const AdapterScreen& screen) { return makeAttribute(screen.foreground, screen.background); }

// The same colours with foreground and background exchanged, as the label texts show.
std::uint8_t reverseOf(const AdapterScreen& screen) {
  return makeAttribute(screen.background & 7, screen.foreground & 7);
}

void blankRow(AdapterScreen& screen, int row, std::uint8_t attr) {
  for (int column = 1; column <= MAX_COLUMNS; ++column) screen.at(row, column) = Cell{' ', attr};
}

}  // namespace

Console::Console(Adapter starting) {
  mono_.width = 80;
  colour_.width = 40;
  colour_.cursorStart = 6;
  colour_.cursorStop = 7;
  active_ = starting;
  drawKeyLine();
}

void Console::selectAdapter(Adapter adapter) {
  active_ = adapter;
  if (keyLine_) drawKeyLine();
  touch();
}

const AdapterScreen& Console::screen(Adapter adapter) const { return adapter == Adapter::Mono ? mono_ : colour_; }

void Console::setTextMode(bool colourBurst) {
  AdapterScreen& s = current();
  s.colourBurst = active_ == Adapter::Colour && colourBurst;
  if (active_ == Adapter::Colour) graphics_.mode = 0;
  clearScreen();
}

void Console::setGraphicMode(int mode) {
  if (active_ != Adapter::Colour || (mode != MEDIUM_RESOLUTION && mode != HIGH_RESOLUTION))
    throw SystemError(ERR_ILLEGAL_FUNCTION_CALL);
  graphics_.mode = mode;
  graphics_.background = 0;
  graphics_.palette = 1;
  colour_.colourBurst = true;
  colour_.width = mode == MEDIUM_RESOLUTION ? 40 : 80;
  // Text in a graphic mode is drawn with the last colour of the mode on colour 0.
  colour_.foreground = mode == MEDIUM_RESOLUTION ? 3 : 1;
  colour_.background = 0;
  clearScreen();
}

void Console::setGraphicColours(int background, int palette) {
  requireRange(background, 0, 15);
  requireRange(palette, 0, 1);
  graphics_.background = background;
  graphics_.palette = palette;
  touch();
}

void Console::loadDisplayMemory(std::span<const std::uint8_t> bytes) {
  const std::size_t count = std::min(bytes.size(), graphics_.memory.size());
  std::copy_n(bytes.begin(), count, graphics_.memory.begin());
  // A cell's picture starts on the even scan line 8 (row - 1), so the load reached it when it
  // went past that line's first byte of the cell.
  const int bytesPerColumn = graphics_.mode == HIGH_RESOLUTION ? 1 : 2;
  for (int row = 1; row <= SCREEN_ROWS; ++row)
    for (int column = 1; column <= colour_.width; ++column) {
      const std::size_t first = static_cast<std::size_t>((row - 1) * 4 * 80 + (column - 1) * bytesPerColumn);
      if (first < count) colour_.at(row, column) = Cell{' ', makeAttribute(colour_.foreground, 0)};
    }
  touch();
}

void Console::setWidth(int columns) {
  if (columns != 40 && columns != 80) throw SystemError(ERR_ILLEGAL_FUNCTION_CALL);
  current().width = active_ == Adapter::Mono ? 80 : columns;
  clearScreen();
}

void Console::setColours(int foreground, int background, int border) {
  if (foreground != -1) requireRange(foreground, 0, MAX_COLOUR_FOREGROUND);
  if (background != -1) requireRange(background, 0, MAX_COLOUR_BACKGROUND);
  if (border != -1) requireRange(border, 0, MAX_BORDER);
  AdapterScreen& s = current();
  if (foreground != -1) s.foreground = foreground;
  if (background != -1) s.background = background;
  if (border != -1) s.border = border;
  touch();
}

void Console::clearScreen() {
  AdapterScreen& s = current();
  if (inGraphicMode()) graphics_.memory.fill(0);
  const std::uint8_t attr = attributeOf(s);
  for (int row = 1; row <= SCREEN_ROWS; ++row) blankRow(s, row, attr);
  s.cursorRow = 1;
  s.cursorColumn = 1;
  s.pendingWrap = false;
  if (keyLine_) drawKeyLine();
  touch();
}

void Console::locate(int row, int column) {
  AdapterScreen& s = current();
  requireRange(row, 1, SCREEN_ROWS);
  requireRange(column, 1, s.width);
  s.cursorRow = row;
  s.cursorColumn = column;
  s.pendingWrap = false;
  touch();
}

void Console::showCursor(bool visible) {
  current().cursorVisible = visible;
  touch();
}

void Console::setCursorShape(int start, int stop) {
  requireRange(start, 0, MAX_SCAN_LINE);
  requireRange(stop, 0, MAX_SCAN_LINE);
  current().cursorStart = start;
  current().cursorStop = stop;
  touch();
}

void Console::print(std::string_view text, LineEnd end) {
  AdapterScreen& s = current();
  const std::uint8_t attr = attributeOf(s);
  for (const char c : text) {
    // The wrap is held back until there is something to put on the next row, so a row filled
    // to its last column and then ended moves down one row, not two.
    if (s.pendingWrap) newLine();
    s.at(s.cursorRow, s.cursorColumn) = Cell{static_cast<std::uint8_t>(c), attr};
    if (inGraphicMode()) drawCharacter(graphics_, s.cursorRow, s.cursorColumn, static_cast<std::uint8_t>(c), s.foreground);
    if (s.cursorColumn == s.width) {
      s.pendingWrap = true;
    } else {
      ++s.cursorColumn;
    }
  }
  switch (end) {
    case LineEnd::NewLine:
      newLine();
      break;
    case LineEnd::Stay:
      break;
    case LineEnd::NextZone: {
      if (s.pendingWrap) {
        newLine();
        break;
      }
      const int zone = ((s.cursorColumn - 1) / PRINT_ZONE + 1) * PRINT_ZONE + 1;
      if (zone > s.width) {
        newLine();
        break;
      }
      for (; s.cursorColumn < zone; ++s.cursorColumn) {
        s.at(s.cursorRow, s.cursorColumn) = Cell{' ', attr};
        if (inGraphicMode()) drawCharacter(graphics_, s.cursorRow, s.cursorColumn, ' ', s.foreground);
      }
      break;
    }
  }
  touch();
}

void Console::poke(int row, int column, Cell cell) {
  requireRange(row, 1, SCREEN_ROWS);
  requireRange(column, 1, MAX_COLUMNS);
  current().at(row, column) = cell;
  touch();
}

std::uint8_t Console::charAt(int row, int column) const {
  requireRange(row, 1, SCREEN_ROWS);
  requireRange(column, 1, width());
  return screen().at(row, column).ch;
}

std::uint8_t Console::attributeAt(int row, int column) const {
  requireRange(row, 1, SCREEN_ROWS);
  requireRange(column, 1, width());
  return screen().at(row, column).attr;
}

std::string Console::rowText(int row) const {
  requireRange(row, 1, SCREEN_ROWS);
  const AdapterScreen& s = screen();
  std::string text;
  text.reserve(s.width);
  for (int column = 1; column <= s.width; ++column) text += static_cast<char>(s.at(row, column).ch);
  return text;
}

void Console::setKeyLine(bool on) {
  // Switching an absent line off again leaves row 25 alone: it holds the program's text then.
  const bool wasOn = keyLine_;
  keyLine_ = on;
  if (on) {
    drawKeyLine();
  } else if (wasOn) {
    blankRow(current(), SCREEN_ROWS, attributeOf(current()));
  }
  touch();
}

void Console::setKeyText(int key, std::string text) {
  requireRange(key, 1, KEY_COUNT);
  keyTexts_[key - 1] = std::move(text);
  if (keyLine_) drawKeyLine();
  touch();
}

const std::string& Console::keyText(int key) const {
  requireRange(key, 1, KEY_COUNT);
  return keyTexts_[key - 1];
}

void Console::writeCrtRegister(int reg, std::uint8_t value) {
  // The controller has 18 registers; a write to any other number goes nowhere.
  if (reg < 0 || reg >= CRT_REGISTERS) return;
  crt_[reg] = value;
  touch();
}

std::uint8_t Console::crtRegister(int reg) const {
  if (reg < 0 || reg >= CRT_REGISTERS) return 0;
  return crt_[reg];
}

void Console::setCrtRegisters(const std::array<std::uint8_t, CRT_REGISTERS>& values) {
  crt_ = values;
  touch();
}

// Row 25 shows each key's number and the start of its text, as many keys as fit the width.
void Console::drawKeyLine() {
  AdapterScreen& s = current();
  const std::uint8_t normal = attributeOf(s);
  const std::uint8_t reverse = reverseOf(s);
  blankRow(s, SCREEN_ROWS, normal);
  const int shown = std::min(KEY_COUNT, s.width / KEY_SLOT);
  for (int key = 1; key <= shown; ++key) {
    const int column = (key - 1) * KEY_SLOT + 1;
    s.at(SCREEN_ROWS, column) = Cell{static_cast<std::uint8_t>('0' + key % 10), normal};
    const std::string& text = keyTexts_[key - 1];
    for (int i = 0; i < KEY_LABEL_CHARS; ++i) {
      const auto ch = i < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[i]) : std::uint8_t{' '};
      // Control characters in a key's text (a CR that enters the command) show as blanks.
      s.at(SCREEN_ROWS, column + 1 + i) = Cell{ch < 32 ? std::uint8_t{' '} : ch, reverse};
    }
  }
}

// To column 1 of the next row; from the bottom of the scrolling rows (or from row 25 below
// them) the rows 1-24 move up one and the cursor is on row 24.
void Console::newLine() {
  AdapterScreen& s = current();
  s.pendingWrap = false;
  s.cursorColumn = 1;
  if (s.cursorRow < SCROLL_BOTTOM) {
    ++s.cursorRow;
    return;
  }
  scrollUp();
  s.cursorRow = SCROLL_BOTTOM;
}

void Console::scrollUp() {
  AdapterScreen& s = current();
  std::copy(s.cells.begin() + MAX_COLUMNS, s.cells.begin() + SCROLL_BOTTOM * MAX_COLUMNS, s.cells.begin());
  blankRow(s, SCROLL_BOTTOM, attributeOf(s));
  if (inGraphicMode()) scrollTextRows(graphics_, SCROLL_BOTTOM);
}

}  // namespace ks
