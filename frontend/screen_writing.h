#pragma once
// Writing on the front end's screens: text at a place, in the colours given.
#include <string>
#include <string_view>

#include "frontend/front_end.h"
#include "frontend/screen_characters.h"

namespace ks {

// Colours of the console; -1 leaves one as it is.
void setColours(FrontEnd& frontEnd, int foreground, int background = -1, int border = -1);
// Text at (row, column), the cursor left behind it.
void writeAt(FrontEnd& frontEnd, int row, int column, std::string_view text);
// Text at the cursor, the cursor left behind it.
void write(FrontEnd& frontEnd, std::string_view text);
// Text at the cursor in a foreground colour of its own (background unchanged).
void writeIn(FrontEnd& frontEnd, int foreground, std::string_view text);
void clearScreen(FrontEnd& frontEnd);
void beep(FrontEnd& frontEnd);

// The 37-column double-line box rows: edges and a framed 35-character line.
std::string doubleBoxTop();
std::string doubleBoxBottom();
std::string doubleBoxLine(std::string_view inside);

}  // namespace ks
