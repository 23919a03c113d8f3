/*
 * Shows the write-protect message and waits for a key: Enter returns, Esc returns or ends the
 * program depending on escReturns, and other keys beep.
 */
#include "frontend/keys.h"
#include "frontend/prompts.h"
#include "frontend/screen_writing.h"

namespace ks {

void writeProtectPrompt(FrontEnd& frontEnd) {
  const int column = frontEnd.settings.messageColumn;
  clearScreen(frontEnd);
  writeAt(frontEnd, 2, column, "Diskette is write-protected.");
  writeAt(frontEnd, 4, column, "Remove write-protect sticker.");
  frontEnd.pc.console.locate(22, column);
  pressEnterLine(frontEnd);
  frontEnd.pc.console.locate(23, column);
  orPressEscLine(frontEnd);
  for (;;) {
    readKey(frontEnd);
    if (frontEnd.prompt.keyCode == key::ENTER) return;
    if (frontEnd.prompt.keyCode == key::ESC) {
      if (frontEnd.prompt.escReturns) return;
      // Does not return, so Esc never reaches the beep below.
      endProgram(frontEnd, false);
    }
    beep(frontEnd);
  }
}

}  // namespace ks
