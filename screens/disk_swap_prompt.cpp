/*
 * Draws a full screen asking the student to change one named diskette for another, and returns
 * only after Enter; it does not check which diskette is in the drive.
 */
#include <string>

#include "screens/keys.h"
#include "screens/prompts.h"
#include "screens/screen_writing.h"

namespace ks {

void diskSwapPrompt(Screens& screens, std::string_view removeName, std::string_view insertName) {
  const int column = screens.settings.messageColumn + 5;
  clearScreen(screens);
  writeAt(screens, 3, column, "Please remove your ");
  writeAt(screens, 5, column, std::string(removeName) + " diskette");
  writeAt(screens, 7, column, "from the drive.  Save");
  writeAt(screens, 9, column, "the diskette, you'll");
  writeAt(screens, 11, column, "need it later!");
  writeAt(screens, 15, column, "Now insert your ");
  writeAt(screens, 17, column, std::string(insertName) + " diskette");
  writeAt(screens, 19, column, "in the drive.");
  // pressEnterLine writes at the cursor, so the cursor has to be placed first.
  screens.pc.console.locate(22, column);
  pressEnterLine(screens);
  waitForEnter(screens);
}

}  // namespace ks
