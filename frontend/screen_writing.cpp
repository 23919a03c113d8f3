/*
 * Passes text, colours and cursor moves on to the console, so successive calls share its cursor
 * and current colours; the box functions only build strings.
 */
#include "frontend/screen_writing.h"

namespace ks {
namespace {
constexpr std::size_t BOX_INSIDE = 35;
}

void setColours(FrontEnd& frontEnd, int foreground, int background, int border) {
  frontEnd.pc.console.setColours(foreground, background, border);
}

void writeAt(FrontEnd& frontEnd, int row, int column, std::string_view text) {
  frontEnd.pc.console.locate(row, column);
  write(frontEnd, text);
}

void write(FrontEnd& frontEnd, std::string_view text) { frontEnd.pc.console.print(text, LineEnd::Stay); }

void writeIn(FrontEnd& frontEnd, int foreground, std::string_view text) {
  // The colour stays set after the text, so a caller that wants another one afterwards sets it
  // itself.
  setColours(frontEnd, foreground);
  write(frontEnd, text);
}

void clearScreen(FrontEnd& frontEnd) { frontEnd.pc.console.clearScreen(); }

void beep(FrontEnd& frontEnd) { frontEnd.pc.speaker.beep(); }

std::string doubleBoxTop() {
  return box::DOUBLE_TOP_LEFT + std::string(BOX_INSIDE, box::DOUBLE_HORIZONTAL) + box::DOUBLE_TOP_RIGHT;
}

std::string doubleBoxBottom() {
  return box::DOUBLE_BOTTOM_LEFT + std::string(BOX_INSIDE, box::DOUBLE_HORIZONTAL) + box::DOUBLE_BOTTOM_RIGHT;
}

std::string doubleBoxLine(std::string_view inside) {
  // Longer text is cut to 35 characters and shorter text filled with blanks, so the right edge
  // lines up on every row.
  std::string line(inside.substr(0, BOX_INSIDE));
  line.resize(BOX_INSIDE, ' ');
  return box::DOUBLE_VERTICAL + line + box::DOUBLE_VERTICAL;
}

}  // namespace ks
