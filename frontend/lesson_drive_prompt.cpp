/*
 * Asks for another lesson diskette or drive and tells the chooser whether to scan again or stop.
 * The prompt does not clear the screen, so the list can leave its no-lessons message standing
 * above it. askForAnotherDrive clears first, because a full screen is still showing there.
 */
#include <string>

#include "frontend/front_end.h"
#include "screens/keys.h"
#include "frontend/lesson_chooser.h"
#include "screens/screen_writing.h"

namespace ks {
namespace {
bool isDriveLetter(int keyCode) { return keyCode >= 'A' && keyCode <= 'Z'; }
}  // namespace

void lessonDrivePrompt(FrontEnd& frontEnd) {
  PromptContext& prompt = frontEnd.prompt;
  Console& console = frontEnd.pc.console;
  const int column = frontEnd.settings.messageColumn + 2;
  writeAt(frontEnd, 8, column, "Insert the lesson you want to ");
  writeAt(frontEnd, 9, column, "take in drive " + prompt.lessonDriveLetter + ", and");
  console.locate(10, column);
  pressEnterLine(frontEnd);
  write(frontEnd, ".");
  // The row goes on the sentence above: "press <Enter> to continue."
  writeAt(frontEnd, 10, column, "p");
  console.locate(13, column);
  orPressDriveLine(frontEnd);
  console.locate(15, column);
  orPressEscLine(frontEnd);
  // Cleared before any key is read, so that backOut is set on return only if Esc was pressed here.
  prompt.backOut = false;
  for (;;) {
    readKey(frontEnd);
    if (prompt.keyCode == key::ESC) {
      prompt.backOut = true;
      return;
    }
    if (prompt.keyCode == key::ENTER) return;
    if (isDriveLetter(prompt.keyCode)) {
      // Stored without a colon, since the scan adds its own: C leads to a search for "C:*.CBT".
      prompt.lessonDriveLetter = std::string(1, static_cast<char>(prompt.keyCode));
      return;
    }
    beep(frontEnd);
  }
}

ChooserStep askForAnotherDrive(FrontEnd& frontEnd) {
  clearScreen(frontEnd);
  lessonDrivePrompt(frontEnd);
  return frontEnd.prompt.backOut ? ChooserStep::Done : ChooserStep::ScanAgain;
}

}  // namespace ks
