// The pointer on a list of names: three columns filled row by row, Up and Down wrapping within a
// column (past the empty places of a short last row), Left and Right within a row.
#include "platform/keyboard.h"
#include "screens/keys.h"
#include "screens/pointer_list.h"
#include "screens/screen_writing.h"

namespace ks {
namespace {
constexpr int COLUMN_SPACING = 11;
}

// Entries count from 1. Left and Right wrap within the row here: Right from 3 gives 4, then 1. Up
// and Down may lead outside the list, as Up from 2 gives -1, and placeOfEntry must correct that.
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

// Corrects e in place and returns its row and column offset. keyCode must be the key that moved e,
// because it decides how an empty place in the last row is left.
ListPlace placeOfEntry(int& e, int entryCount, int keyCode) {
  const int rowCount = (entryCount + LIST_COLUMNS - 1) / LIST_COLUMNS;
  const int places = LIST_COLUMNS * rowCount;
  // Up from the top row goes to the bottom one. With 7 entries there are 9 places, so -1 becomes
  // 8, which is empty, and then 5.
  if (e < 1) {
    e += places;
    if (e > entryCount) e -= LIST_COLUMNS;
  }
  if (e > entryCount) {
    if (keyCode == scan::LEFT) {
      e = entryCount;
    } else if (keyCode == scan::RIGHT) {
      // The first place of the last row: with 8 entries, Right from 8 leads to 9 and so back to 7.
      e = places - 2;
    } else {
      // Down past the end returns to the top of the same column: with 7 entries, 8 becomes -1 and
      // then 2.
      e -= places;
      if (e < 1) e += LIST_COLUMNS;
    }
  }
  const int column = e % LIST_COLUMNS == 0 ? LIST_COLUMNS : e % LIST_COLUMNS;
  return {LIST_TOP_ROW + (e - 1) / LIST_COLUMNS, COLUMN_SPACING * column - COLUMN_SPACING};
}

void showListNames(Screens& screens, std::span<const std::string> names) {
  const int entryCount = static_cast<int>(names.size());
  for (int e = 1; e <= entryCount; ++e) {
    // A copy, since placeOfEntry may change its argument.
    int place = e;
    const ListPlace at = placeOfEntry(place, entryCount, screens.prompt.keyCode);
    writeAt(screens, at.row, screens.settings.messageColumn + at.offset + 3, names[static_cast<std::size_t>(e - 1)]);
  }
}

namespace {

// Arrows arrive as the codes of H, P, K and M, so typing those letters moves the pointer too.
bool isArrow(int keyCode) {
  return keyCode == scan::UP || keyCode == scan::DOWN || keyCode == scan::LEFT || keyCode == scan::RIGHT;
}

// Draws the pointer where pointerIndex leads (correcting it) and returns the place.
ListPlace showPointer(Screens& screens, int& pointerIndex, int entryCount) {
  const ListPlace at = placeOfEntry(pointerIndex, entryCount, screens.prompt.keyCode);
  setColours(screens, screens.brightForeground);
  writeAt(screens, at.row, screens.settings.messageColumn + at.offset + 2, std::string(1, POINTER));
  setColours(screens, screens.settings.foregroundColour);
  return at;
}

}  // namespace

void movePointer(Screens& screens, int& pointerIndex, int entryCount, bool f10Returns) {
  // A reference, so each readKey shows through it; the caller finds the key that ended the loop in
  // screens.prompt.
  const PromptContext& prompt = screens.prompt;
  for (;;) {
    const ListPlace at = showPointer(screens, pointerIndex, entryCount);
    readKey(screens);
    if (prompt.keyCode == key::ENTER || prompt.keyCode == key::ESC || prompt.fkey == 9) return;
    if (f10Returns && prompt.fkey == 10) return;
    if (isArrow(prompt.keyCode)) {
      pointerIndex = pointerMove(pointerIndex, prompt.keyCode);
      // Still the old place, wiped before the next round draws the pointer at the new one.
      writeAt(screens, at.row, screens.settings.messageColumn + at.offset + 2, " ");
      continue;
    }
    beep(screens);
  }
}

}  // namespace ks
