/*
 * Thin wrappers that pass text, colours and sounds to the console and speaker in screens.pc, plus
 * builders for box rows. The builders return strings and draw nothing.
 */
#include "screens/screen_writing.h"

namespace ks {
namespace {
constexpr std::size_t BOX_INSIDE = 35;
}

void setColours(Screens& screens, int foreground, int background, int border) {
  screens.pc.console.setColours(foreground, background, border);
}

void writeAt(Screens& screens, int row, int column, std::string_view text) {
  screens.pc.console.locate(row, column);
  write(screens, text);
}

void write(Screens& screens, std::string_view text) { screens.pc.console.print(text, LineEnd::Stay); }

// The colour stays set afterwards, so a following write uses it too.
void writeIn(Screens& screens, int foreground, std::string_view text) {
  setColours(screens, foreground);
  write(screens, text);
}

void clearScreen(Screens& screens) { screens.pc.console.clearScreen(); }

void beep(Screens& screens) { screens.pc.speaker.beep(); }

std::string doubleBoxTop() {
  return box::DOUBLE_TOP_LEFT + std::string(BOX_INSIDE, box::DOUBLE_HORIZONTAL) + box::DOUBLE_TOP_RIGHT;
}

std::string doubleBoxBottom() {
  return box::DOUBLE_BOTTOM_LEFT + std::string(BOX_INSIDE, box::DOUBLE_HORIZONTAL) + box::DOUBLE_BOTTOM_RIGHT;
}

// Cuts or pads the text to 35 columns so the right edge lines up: 40 characters lose 5, 10 gain 25
// blanks.
std::string doubleBoxLine(std::string_view inside) {
  std::string line(inside.substr(0, BOX_INSIDE));
  line.resize(BOX_INSIDE, ' ');
  return box::DOUBLE_VERTICAL + line + box::DOUBLE_VERTICAL;
}

}  // namespace ks
