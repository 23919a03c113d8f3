#include "screens/screens.h"
#include "screens/keys.h"
#include "screens/prompts.h"
#include "screens/screen_writing.h"
#include "platform/dos/number_format.h"
#include "platform/error.h"

namespace ks {
namespace {

void drawFatalError(Screens& screens, int errorCode, int location) {
  Console& console = screens.pc.console;
  const int column = screens.settings.messageColumn;
  clearScreen(screens);
  writeAt(screens, 2, column, "There has been an error that I");
  writeAt(screens, 3, column, "can't fix.");
  writeAt(screens, 4, column, "Kestrune error number");
  console.print(printNumber(errorCode), LineEnd::NextZone);
  console.print(printNumber(location), LineEnd::Stay);
  writeAt(screens, 5, column, "Look it up in the manual's error list");
  writeAt(screens, 6, column, "to see what the problem is, then");
  writeAt(screens, 7, column, "restart the Presenter program.");
  console.locate(24, column);
  pressEnterLine(screens);
}

}  // namespace

void fatalErrorScreen(Screens& screens, int errorCode, int location) {
  // The error may have come from the settings themselves (a VARS with a colour or column the
  // screen refuses); the screen that reports it must still come up.
  try {
    drawFatalError(screens, errorCode, location);
  } catch (const SystemError&) {
    plainTextSettings(screens);
    drawFatalError(screens, errorCode, location);
  }
  waitForEnter(screens);
  endProgram(screens, true, 1);
}

}  // namespace ks
