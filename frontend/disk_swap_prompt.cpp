/*
 * Fills the screen with a request to swap one diskette for another and returns after waiting for
 * Enter. The drive is not looked at, so Enter alone does not prove that the right diskette is in.
 */
#include <string>

#include "frontend/keys.h"
#include "frontend/prompts.h"
#include "frontend/screen_writing.h"

namespace ks {

void diskSwapPrompt(FrontEnd& frontEnd, std::string_view removeName, std::string_view insertName) {
  // Message column 3 gives 8 and 22 gives 27.
  const int column = frontEnd.settings.messageColumn + 5;
  clearScreen(frontEnd);
  writeAt(frontEnd, 3, column, "Please remove your ");
  writeAt(frontEnd, 5, column, std::string(removeName) + " diskette");
  writeAt(frontEnd, 7, column, "from the drive.  Save");
  writeAt(frontEnd, 9, column, "the diskette, you'll");
  writeAt(frontEnd, 11, column, "need it later!");
  writeAt(frontEnd, 15, column, "Now insert your ");
  writeAt(frontEnd, 17, column, std::string(insertName) + " diskette");
  writeAt(frontEnd, 19, column, "in the drive.");
  frontEnd.pc.console.locate(22, column);
  pressEnterLine(frontEnd);
  waitForEnter(frontEnd);
}

}  // namespace ks
