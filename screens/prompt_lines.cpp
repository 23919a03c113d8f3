/*
 * Key hints for the prompt screens, written at the cursor, which the caller places first. Key
 * names get brightForeground, and the console is left in foregroundColour afterwards.
 */
#include "screens/keys.h"
#include "screens/screen_writing.h"

namespace ks {

void pressEnterLine(Screens& screens) {
  const int foreground = screens.settings.foregroundColour;
  writeIn(screens, foreground, "Press ");
  writeIn(screens, screens.brightForeground, ENTER_GLYPH);
  writeIn(screens, foreground, " to continue");
}

// The opening words take whatever colour is already set.
void orPressDriveLine(Screens& screens) {
  write(screens, "Or press ");
  writeIn(screens, screens.brightForeground, "A-Z");
  setColours(screens, screens.settings.foregroundColour);
  screens.pc.console.print(" for a different drive.");
}

void orPressEscLine(Screens& screens) {
  write(screens, "Or press ");
  writeIn(screens, screens.brightForeground, ESC_QUOTED);
  setColours(screens, screens.settings.foregroundColour);
  screens.pc.console.print(" to quit.");
}

}  // namespace ks
