/*
 * Returns the memory size the BIOS reports in either case, but below MIN_MEMORY_KB first shows a
 * refusal and waits for Enter, so the caller must compare the size itself and redraw its screen.
 */
#include "screens/keys.h"
#include "screens/screen_writing.h"
#include "frontend/screens.h"

namespace ks {

int checkMemory(FrontEnd& frontEnd) {
  LocationMark mark(frontEnd.location, MenuLocation::MemoryCheck);
  const int size = frontEnd.pc.bios.memoryKb();
  if (size >= MIN_MEMORY_KB) return size;
  const int column = frontEnd.settings.messageColumn;
  clearScreen(frontEnd);
  beep(frontEnd);
  writeAt(frontEnd, 8, column, "You have to have at least 96KB of");
  writeAt(frontEnd, 10, column, "memory to run the Author/Preparer");
  writeAt(frontEnd, 12, column + 11, "programs.");
  frontEnd.pc.console.locate(18, column + 5);
  pressEnterLine(frontEnd);
  waitForEnter(frontEnd);
  return size;
}

}  // namespace ks
