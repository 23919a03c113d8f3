// The pointer on the lesson list: three columns filled row by row, Up and Down wrapping within a
// column (past the empty places of a short last row), Left and Right within a row.
#include "frontend/lesson_chooser.h"
#include "platform/keyboard.h"

namespace ks {
namespace {
constexpr int COLUMN_SPACING = 11;
}

int pointerMove(int pointerIndex, int keyCode) {
  switch (keyCode) {
    case scan::UP:
      return pointerIndex - LIST_COLUMNS;
    case scan::DOWN:
      return pointerIndex + LIST_COLUMNS;
    case scan::RIGHT: {
      const int e = pointerIndex + 1;
      return e % LIST_COLUMNS == 1 ? e - LIST_COLUMNS : e;
    }
    case scan::LEFT: {
      const int e = pointerIndex - 1;
      return e % LIST_COLUMNS == 0 ? e + LIST_COLUMNS : e;
    }
    default:
      return pointerIndex;
  }
}

ListPlace placeOfEntry(int& e, int entryCount, int keyCode) {
  const int rowCount = (entryCount + LIST_COLUMNS - 1) / LIST_COLUMNS;
  const int places = LIST_COLUMNS * rowCount;
  if (e < 1) {
    e += places;
    if (e > entryCount) e -= LIST_COLUMNS;
  }
  if (e > entryCount) {
    if (keyCode == scan::LEFT) {
      e = entryCount;
    } else if (keyCode == scan::RIGHT) {
      e = places - 2;
    } else {
      e -= places;
      if (e < 1) e += LIST_COLUMNS;
    }
  }
  const int column = e % LIST_COLUMNS == 0 ? LIST_COLUMNS : e % LIST_COLUMNS;
  return {LIST_TOP_ROW + (e - 1) / LIST_COLUMNS, COLUMN_SPACING * column - COLUMN_SPACING};
}

}  // namespace ks
