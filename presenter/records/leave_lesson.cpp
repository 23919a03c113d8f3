#include "presenter/records/leave_lesson.h"

#include "presenter/core/presenter.h"
#include "presenter/demo/demo_flow.h"
#include "presenter/records/lesson_summary.h"
#include "presenter/records/return_to_front_end.h"
#include "presenter/records/update_student_record.h"

namespace ks {
namespace {

// The leaving screen keeps the front end's width; the new text margin places the alerts that
// the record update may show.
void setUpLeavingScreen(Presenter& p) {
  const HandoverRecord& h = p.handover;
  const bool wide = h.screenColumns == 80;
  p.summary.exitColumn = wide ? 27 : 7;
  p.screen.textMargin = wide ? 20 : 0;
  Console& console = p.pc.console;
  console.setWidth(wide ? 80 : 40);
  console.setColours(h.foregroundColour, h.backgroundColour, h.borderColour);
  console.clearScreen();
}

void askForProgramDiskette(Presenter& p) {
  const int column = p.handover.messageColumn;
  p.pc.console.clearScreen();
  writeAt(p, 3, column, "Please remove your Course Diskette");
  writeAt(p, 4, column, "from the drive, and insert your");
  writeAt(p, 5, column, "Kestrune Diskette.");
  p.pc.console.locate(20, column);
  pressEnterToContinue(p);
}

}  // namespace

void leaveLesson(Presenter& p) {
  LocationMark here(p.errors.location, Location::LeaveLesson);
  // A demo plays until the lesson ends: the summary and the prompts after it wait for the
  // student's own keys, not for the entries a finished demo would go on giving.
  closeDemoFile(p);
  p.demo.demoPlaying = false;
  p.demo.demoPreparing = false;
  setUpLeavingScreen(p);
  const int column = p.summary.exitColumn;
  writeAt(p, 3, column - 2, "You are now leaving the lesson");
  writeAt(p, 5, column + 8, p.names.lessonBaseName);
  p.pc.console.print("");
  if (lessonHasSummary(p)) showSummary(p);
  if (p.handover.registrationRequired == 1) updateStudentRecord(p);
  p.pc.console.locate(24, column);
  pressEnterToContinue(p);
  if (p.handover.driveCount == 1) askForProgramDiskette(p);
  returnToFrontEnd(p);
}

}  // namespace ks
