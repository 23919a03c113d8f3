#pragma once
// A list of short names in three columns with a pointer the user moves with the arrow keys, as
// the lesson chooser shows the lessons of a drive. Entries are numbered from 1 and filled row
// by row from LIST_TOP_ROW; the names stand at messageColumn + 3 (+ 11, + 22), the pointer one
// column before its entry.
//
//   showListNames(screens, names);               // names[0] is entry 1
//   int pointerIndex = 1;
//   movePointer(screens, pointerIndex, names.size());
//   if (screens.prompt.keyCode == key::ENTER) ... names[pointerIndex - 1]
#include <span>
#include <string>

#include "screens/screens.h"

namespace ks {

constexpr int LIST_TOP_ROW = 13;
constexpr int LIST_COLUMNS = 3;
constexpr char POINTER = '\x10';  // a right-pointing triangle

// Where entry e of a list of entryCount entries (in rows of three) is shown. Correcting e belongs
// to the same step: an index moved off the list wraps to the place the last key (keyCode) leads to.
struct ListPlace {
  int row = 0;
  int offset = 0;  // 0, 11 or 22 from the list's left edge
};
ListPlace placeOfEntry(int& e, int entryCount, int keyCode);
// The index one arrow key leads to before it is corrected by placeOfEntry; other keys leave it.
int pointerMove(int pointerIndex, int keyCode);

// Writes every name at its place.
void showListNames(Screens& screens, std::span<const std::string> names);
// Shows the pointer at pointerIndex (corrected onto the list) and moves it with the arrow keys
// (and the letters that read as arrows); returns at Enter, Esc or F9 (and F10 when asked for),
// which prompt.keyCode and prompt.fkey tell apart, with pointerIndex on the entry pointed at.
// Other keys beep.
void movePointer(Screens& screens, int& pointerIndex, int entryCount, bool f10Returns = false);

}  // namespace ks
