#pragma once
// What a terminal should show: one cell per terminal character cell, and the cursor. Composed
// from an adapter's screen and compared with the last one shown, so only changes are sent.
#include <vector>

#include "platform/console/cell_look.h"

namespace ks {

struct TerminalSize {
  int columns = 80;
  int rows = 25;
  bool operator==(const TerminalSize&) const = default;
};

enum class CursorLook { Underline, Block };

struct PictureCursor {
  bool visible = false;
  int row = 0;     // terminal cell, from 0
  int column = 0;
  CursorLook look = CursorLook::Underline;
  bool operator==(const PictureCursor&) const = default;
};

struct PictureCell {
  char32_t glyph = U' ';
  CellLook look{MONO_NORMAL, MONO_BLACK};
  bool operator==(const PictureCell&) const = default;
};

struct Picture {
  TerminalSize size;
  std::vector<PictureCell> cells;  // row after row
  PictureCursor cursor;

  explicit Picture(TerminalSize terminal, PictureCell fill = {})
      : size(terminal), cells(static_cast<std::size_t>(terminal.columns) * terminal.rows, fill) {}
  PictureCell& at(int row, int column) { return cells[static_cast<std::size_t>(row) * size.columns + column]; }
  const PictureCell& at(int row, int column) const {
    return cells[static_cast<std::size_t>(row) * size.columns + column];
  }
};

}  // namespace ks
