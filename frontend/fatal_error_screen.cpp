#include "frontend/display_settings_file.h"
#include "frontend/keys.h"
#include "frontend/prompts.h"
#include "frontend/screen_writing.h"
#include "platform/dos/number_format.h"
#include "platform/error.h"

namespace ks {
namespace {

void drawFatalError(FrontEnd& frontEnd, int errorCode, int location) {
  Console& console = frontEnd.pc.console;
  const int column = frontEnd.settings.messageColumn;
  clearScreen(frontEnd);
  writeAt(frontEnd, 2, column, "There has been an error that I");
  writeAt(frontEnd, 3, column, "can't fix.");
  writeAt(frontEnd, 4, column, "Kestrune error number");
  console.print(printNumber(errorCode), LineEnd::NextZone);
  console.print(printNumber(location), LineEnd::Stay);
  writeAt(frontEnd, 5, column, "Look it up in the manual's error list");
  writeAt(frontEnd, 6, column, "to see what the problem is, then");
  writeAt(frontEnd, 7, column, "restart the Presenter program.");
  console.locate(24, column);
  pressEnterLine(frontEnd);
}

}  // namespace

void fatalErrorScreen(FrontEnd& frontEnd, int errorCode, int location) {
  // The error may have come from the settings themselves (a VARS with a colour or column the
  // screen refuses); the screen that reports it must still come up.
  try {
    drawFatalError(frontEnd, errorCode, location);
  } catch (const SystemError&) {
    plainTextSettings(frontEnd);
    drawFatalError(frontEnd, errorCode, location);
  }
  waitForEnter(frontEnd);
  endProgram(frontEnd, true, 1);
}

}  // namespace ks
