/*
 * Shows the write-protect message and loops on the keyboard until Enter or Esc, beeping at other
 * keys.
 */
#include "screens/keys.h"
#include "screens/prompts.h"
#include "screens/screen_writing.h"

namespace ks {

void writeProtectPrompt(Screens& screens) {
  const int column = screens.settings.messageColumn;
  clearScreen(screens);
  writeAt(screens, 2, column, "Diskette is write-protected.");
  writeAt(screens, 4, column, "Remove write-protect sticker.");
  screens.pc.console.locate(22, column);
  pressEnterLine(screens);
  screens.pc.console.locate(23, column);
  orPressEscLine(screens);
  for (;;) {
    readKey(screens);
    if (screens.prompt.keyCode == key::ENTER) return;
    if (screens.prompt.keyCode == key::ESC) {
      // keyCode still holds Esc here, which is how writeRetryPrompt tells giving up from Enter.
      if (screens.prompt.escReturns) return;
      endProgram(screens, false);
    }
    beep(screens);
  }
}

}  // namespace ks
