/*
 * Writes the closing prompt lines at the cursor, with the key names in the bright foreground and
 * the words after them in the settings' foreground.
 */
#include "frontend/keys.h"
#include "frontend/screen_writing.h"

namespace ks {

void pressEnterLine(FrontEnd& frontEnd) {
  const int foreground = frontEnd.settings.foregroundColour;
  writeIn(frontEnd, foreground, "Press ");
  writeIn(frontEnd, frontEnd.brightForeground, ENTER_GLYPH);
  writeIn(frontEnd, foreground, " to continue");
}

void orPressDriveLine(FrontEnd& frontEnd) {
  // These words take the colour already set, so the caller has to set it first.
  write(frontEnd, "Or press ");
  writeIn(frontEnd, frontEnd.brightForeground, "A-Z");
  setColours(frontEnd, frontEnd.settings.foregroundColour);
  frontEnd.pc.console.print(" for a different drive.");
}

void orPressEscLine(FrontEnd& frontEnd) {
  write(frontEnd, "Or press ");
  writeIn(frontEnd, frontEnd.brightForeground, ESC_QUOTED);
  setColours(frontEnd, frontEnd.settings.foregroundColour);
  frontEnd.pc.console.print(" to quit.");
}

}  // namespace ks
