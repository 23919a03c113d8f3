#pragma once
// The PC's two display adapters as the programs see them: text screens of code-page-437 cells,
// colours, cursor, the function-key label line, the colour adapter's CRT registers and its 16 KB
// of display memory. This is a model only; a display backend shows the active adapter.
//
// All text is code page 437 bytes in std::string (the lesson files are written that way).
// Rows and columns count from 1.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ks {

enum class Adapter { Mono = 1, Colour = 2 };

// A PC attribute byte: bits 0-3 foreground, 4-6 background, 7 blink.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

enum class LineEnd {
  NewLine,   // end the line: cursor to column 1 of the next row (scrolling rows 1-24 from row 24)
  Stay,      // leave the cursor behind the text
  NextZone,  // advance to the next 14-column print zone
};

constexpr int SCREEN_ROWS = 25;
constexpr int MAX_COLUMNS = 80;
constexpr int CRT_REGISTERS = 18;
constexpr int COLOUR_MEMORY_BYTES = 16384;

// One adapter's text screen and cursor.
struct AdapterScreen {
  std::array<Cell, SCREEN_ROWS * MAX_COLUMNS> cells{};
  int width = 80;                // 40 or 80 (the monochrome adapter is always 80)
  bool colourBurst = false;      // colour adapter: colour on; off shows shades of grey
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = false;
  int cursorStart = 11;          // cursor shape, scan lines
  int cursorStop = 12;
  int foreground = 7;            // 0-31, 16 and up blink
  int background = 0;            // 0-7
  int border = 0;                // 0-15 (colour adapter only)
  bool pendingWrap = false;      // text reached the last column; the next character goes on the next row

  Cell& at(int row, int column) { return cells[(row - 1) * MAX_COLUMNS + (column - 1)]; }
  const Cell& at(int row, int column) const { return cells[(row - 1) * MAX_COLUMNS + (column - 1)]; }
};

// The colour adapter's modes: text, SCREEN 1 and SCREEN 2.
constexpr int TEXT_MODE = 0;
constexpr int MEDIUM_RESOLUTION = 1;  // 320 x 200, four colours, 40 text columns
constexpr int HIGH_RESOLUTION = 2;    // 640 x 200, two colours, 80 text columns

// Colour adapter graphics state. The memory is laid out as the adapter scans it: the even scan
// lines from offset 0, the odd ones from 2000h, 80 bytes a line.
struct ColourGraphics {
  int mode = TEXT_MODE;
  int palette = 0;               // 0 or 1 in medium resolution
  int background = 0;            // 0-15, the background colour in medium resolution
  std::array<std::uint8_t, COLOUR_MEMORY_BYTES> memory{};  // display memory at B800h
};

class Console {
 public:
  // Switched on with BASIC's key line on row 25 of the adapter the program starts on; the other
  // adapter's screen is blank.
  explicit Console(Adapter starting = Adapter::Mono);

  // The adapter in use. Programs select it through the equipment byte (Pc::setEquipment); a
  // backend shows this one, and the other on a second terminal when there is one.
  Adapter activeAdapter() const { return active_; }
  void selectAdapter(Adapter adapter);
  const AdapterScreen& screen(Adapter adapter) const;
  const AdapterScreen& screen() const { return screen(active_); }

  // Text mode (SCREEN 0) with colour burst on or off: clears the screen.
  void setTextMode(bool colourBurst);
  // SCREEN 1 (MEDIUM_RESOLUTION) or SCREEN 2 (HIGH_RESOLUTION) with colour on, on the colour
  // adapter only (5 otherwise): display memory and text cleared, 40 or 80 text columns,
  // background 0 and palette 1 as the mode starts. Text printed in a graphic mode is kept in the
  // cells as well as drawn into the picture.
  void setGraphicMode(int mode);
  bool inGraphicMode() const { return active_ == Adapter::Colour && graphics_.mode != TEXT_MODE; }
  // COLOR background, palette of medium resolution: background 0-15, palette 0 or 1; anything
  // else raises 5.
  void setGraphicColours(int background, int palette);
  // Copies bytes into display memory from its first byte on, no more than it holds (BLOAD of a
  // memory image). The text cells whose picture they replace are blanked.
  void loadDisplayMemory(std::span<const std::uint8_t> bytes);
  // WIDTH 40 or 80: clears the screen. The monochrome adapter stays at 80.
  void setWidth(int columns);
  int width() const { return screen().width; }
  // COLOR: foreground 0-31 (16 and up blink), background 0-7, border 0-15. A value of -1
  // leaves that colour as it is. A background 8-15 is taken and shown as 0-7; anything else
  // outside the ranges raises 5.
  void setColours(int foreground, int background, int border = -1);
  int foreground() const { return screen().foreground; }
  int background() const { return screen().background; }
  int border() const { return screen().border; }
  // CLS: every cell blank in the current colours; cursor at row 1, column 1. With the label
  // line on, row 25 keeps the labels.
  void clearScreen();

  // LOCATE: row 1-25, column 1-width(); outside raises 5. Shape scan lines 0-31.
  void locate(int row, int column);
  void showCursor(bool visible);
  void setCursorShape(int start, int stop);
  int cursorRow() const { return screen().cursorRow; }
  int cursorColumn() const { return screen().cursorColumn; }

  // PRINT: writes text at the cursor in the current colours, wrapping at the last column.
  // Every byte is a character of the code page: codes 1-31 show their pictures (the Enter
  // glyph, the arrows) rather than moving the cursor. A row filled to its last column holds
  // the wrap back (pendingWrap) until more text comes, so ending it moves down one row only.
  // A line ended on row 25 scrolls rows 1-24 like one ended on row 24 and leaves the cursor on
  // row 24. NextZone writes blanks up to the next of the columns 1, 15, 29, ... and ends the
  // line when no zone starts on the row.
  void print(std::string_view text, LineEnd end = LineEnd::NewLine);
  // Writes one cell without moving the cursor (for backends and tools).
  void poke(int row, int column, Cell cell);

  // SCREEN(row, column) and its attribute form.
  std::uint8_t charAt(int row, int column) const;
  std::uint8_t attributeAt(int row, int column) const;
  // The characters of a row, width() of them (trailing blanks kept).
  std::string rowText(int row) const;

  // KEY OFF / KEY ON and KEY n, text: the label line on row 25, drawn on the active adapter.
  // Each key has eight columns: its number (0 for key 10) and the first six characters of its
  // text in reverse; an 80-column screen shows ten keys, a 40-column one the first five.
  // Switching the line off blanks row 25 only when the line was on.
  void setKeyLine(bool on);
  bool keyLineOn() const { return keyLine_; }
  void setKeyText(int key, std::string text);  // key 1-10
  const std::string& keyText(int key) const;

  // OUT 3D4h, reg / OUT 3D5h, value on the colour adapter.
  void writeCrtRegister(int reg, std::uint8_t value);
  std::uint8_t crtRegister(int reg) const;
  const std::array<std::uint8_t, CRT_REGISTERS>& crtRegisters() const { return crt_; }
  void setCrtRegisters(const std::array<std::uint8_t, CRT_REGISTERS>& values);

  ColourGraphics& graphics() { return graphics_; }
  const ColourGraphics& graphics() const { return graphics_; }

  // Bumped by every change, so a backend redraws only when something changed. A caller that
  // changes graphics() memory calls touch() itself.
  std::uint64_t generation() const { return generation_; }
  void touch() { ++generation_; }

 private:
  AdapterScreen& current() { return active_ == Adapter::Mono ? mono_ : colour_; }
  void drawKeyLine();
  void newLine();
  void scrollUp();

  AdapterScreen mono_;
  AdapterScreen colour_;
  Adapter active_ = Adapter::Mono;
  bool keyLine_ = true;
  std::array<std::string, 10> keyTexts_{};
  std::array<std::uint8_t, CRT_REGISTERS> crt_{};
  ColourGraphics graphics_;
  std::uint64_t generation_ = 0;
};

// The colour attribute for a foreground 0-31 and background 0-7.
constexpr std::uint8_t makeAttribute(int foreground, int background) {
  return static_cast<std::uint8_t>((foreground & 15) | ((background & 7) << 4) | ((foreground & 16) ? 0x80 : 0));
}

}  // namespace ks
