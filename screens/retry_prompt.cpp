/*
 * Shows what went wrong and asks whether to go on, where true tells the caller to repeat the
 * operation itself. The shared loop takes its answer from screens.prompt.keyCode, which readKey
 * sets; a write-protected diskette goes to writeProtectPrompt instead, and its answer is read from
 * the same field.
 */
#include <string>

#include "platform/dos/number_format.h"
#include "screens/keys.h"
#include "screens/prompts.h"
#include "screens/screen_writing.h"
#include "shared/error_code_names.h"

namespace ks {

namespace {

// "Press Enter to try again." on a row, "Or press Esc to quit." gap rows below it, then
// true for Enter and false for Esc; any other key beeps.
bool tryAgainOrQuit(Screens& screens, int row, int gap) {
  const int column = screens.settings.messageColumn;
  screens.pc.console.locate(row, column);
  writeIn(screens, screens.settings.foregroundColour, "Press ");
  writeIn(screens, screens.brightForeground, ENTER_GLYPH);
  writeIn(screens, screens.settings.foregroundColour, " to try again.");
  // Row 10 with gap 2 puts this line on row 12; row 22 with gap 1 puts it on row 23.
  screens.pc.console.locate(row + gap, column);
  orPressEscLine(screens);
  for (;;) {
    readKey(screens);
    if (screens.prompt.keyCode == key::ENTER) return true;
    if (screens.prompt.keyCode == key::ESC) return false;
    beep(screens);
  }
}

}  // namespace

bool retryPrompt(Screens& screens, std::string_view failedAction, int errorCode) {
  const int column = screens.settings.messageColumn;
  clearScreen(screens);
  writeAt(screens, 4, column, "I could not " + std::string(failedAction) + ".");
  writeAt(screens, 6, column, "Kestrune error number" + printNumber(errorCode));
  // A code without a name leaves row 7 blank and shows its number alone.
  const std::string_view name = errorCodeName(errorCode);
  if (!name.empty()) writeAt(screens, 7, column, "(" + std::string(name) + ")");
  return tryAgainOrQuit(screens, 10, 2);
}

bool recordsInUsePrompt(Screens& screens) {
  const int column = screens.settings.messageColumn;
  clearScreen(screens);
  writeAt(screens, 2, column, "Student records are in use.");
  writeAt(screens, 4, column, "Wait a moment, then try again.");
  return tryAgainOrQuit(screens, 22, 1);
}

bool writeRetryPrompt(Screens& screens, std::string_view failedAction, int errorCode) {
  if (errorCode != ERR_WRITE_PROTECTED) return retryPrompt(screens, failedAction, errorCode);
  // writeProtectPrompt ends the program on Esc unless escReturns is set, so it is set for this
  // call and the caller's value is put back afterwards.
  const bool escReturned = screens.prompt.escReturns;
  screens.prompt.escReturns = true;
  writeProtectPrompt(screens);
  screens.prompt.escReturns = escReturned;
  // keyCode still holds the key that ended the prompt.
  return screens.prompt.keyCode != key::ESC;
}

}  // namespace ks
