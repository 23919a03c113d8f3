/*
 * Tells the student that the lesson file cannot be used, waits for Enter, then throws ProgramEnd
 * with 1, so control does not return to the caller.
 */
#include "platform/program_end.h"
#include "presenter/core/presenter.h"

namespace ks {

void unusableLessonStop(Presenter& p) {
  Console& console = p.pc.console;
  const int column = p.handover.messageColumn;
  console.clearScreen();
  writeAt(p, 3, column, "Please tell your instructor that");
  writeAt(p, 4, column, "the lesson file for ", LineEnd::Stay);
  writeBright(p, p.names.lessonBaseName, LineEnd::NewLine);
  writeAt(p, 5, column, "contains unusable information.");
  writeAt(p, 7, column, "Sorry, but I am unable to proceed.");
  console.locate(20, column);
  pressEnterToContinue(p);
  clearRunState(p);
  throw ProgramEnd{1};
}

}  // namespace ks
