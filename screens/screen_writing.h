#pragma once
// Writing on the menu programs' screens: text at a place, in the colours given.
#include <string>
#include <string_view>

#include "screens/screens.h"
#include "screens/screen_characters.h"

namespace ks {

// Colours of the console; -1 leaves one as it is.
void setColours(Screens& screens, int foreground, int background = -1, int border = -1);
// Text at (row, column), the cursor left behind it.
void writeAt(Screens& screens, int row, int column, std::string_view text);
// Text at the cursor, the cursor left behind it.
void write(Screens& screens, std::string_view text);
// Text at the cursor in a foreground colour of its own (background unchanged).
void writeIn(Screens& screens, int foreground, std::string_view text);
void clearScreen(Screens& screens);
void beep(Screens& screens);

// The 37-column double-line box rows: edges and a framed 35-character line.
std::string doubleBoxTop();
std::string doubleBoxBottom();
std::string doubleBoxLine(std::string_view inside);

}  // namespace ks
