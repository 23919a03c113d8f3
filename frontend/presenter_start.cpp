// The hand-over: the presenter's program file checked, the display settings saved, vars2
// written for the presenter to read, and KSPLAY started in the front end's place.
#include <string>

#include "frontend/display_settings_file.h"
#include "frontend/front_end.h"
#include "screens/prompts.h"
#include "frontend/registration.h"
#include "screens/screen_writing.h"
#include "platform/error.h"
#include "shared/handover_record.h"

namespace ks {
namespace {

bool offersFilePrompt(int code) { return isMissingFile(code) || code == ERR_DISK_NOT_READY; }

std::string presenterProgram(const FrontEnd& frontEnd) {
  return frontEnd.prompt.programDrive + std::string(PRESENTER_PROGRAM);
}

HandoverRecord handoverRecord(const FrontEnd& frontEnd) {
  const Registration& registration = frontEnd.registration;
  HandoverRecord record;
  record.lessonPath = registration.lessonPath;
  record.recordFileName = registration.recordFileName;
  record.studentRecordNumber = registration.studentRecordNumber;
  record.studentNumber = registration.studentNumber;
  takeDisplaySettings(record, frontEnd.settings);
  record.screenColumns = screenColumns(frontEnd);
  record.registrationRequired = registration.registrationRequired;
  record.driveCount = frontEnd.prompt.driveCount;
  record.displaysInstalled = frontEnd.displays.displaysInstalled;
  return record;
}

void showWaitingMessage(FrontEnd& frontEnd) {
  const int column = frontEnd.settings.messageColumn;
  clearScreen(frontEnd);
  writeAt(frontEnd, 10, column, "Please wait one moment while I read");
  writeAt(frontEnd, 11, column, "the program and ");
  writeIn(frontEnd, frontEnd.brightForeground, frontEnd.chooser.lessonName);
  setColours(frontEnd, frontEnd.settings.foregroundColour);
}

// The presenter must be there before anything is written for it.
void checkPresenterProgram(FrontEnd& frontEnd) {
  for (;;) {
    try {
      const std::string program = presenterProgram(frontEnd);
      if (frontEnd.pc.dos.exists(program)) return;
      throw SystemError(ERR_FILE_NOT_FOUND, program);
    } catch (const SystemError& error) {
      if (!offersFilePrompt(error.code())) throw;
    }
    fileTroublePrompt(frontEnd);
  }
}

}  // namespace

void startPresenter(FrontEnd& frontEnd) {
  LocationMark mark(frontEnd.location, MenuLocation::HandOver);
  if (frontEnd.prompt.driveCount == 1) diskSwapPrompt(frontEnd, "Course", "Kestrune");
  showWaitingMessage(frontEnd);
  checkPresenterProgram(frontEnd);
  saveDisplaySettings(frontEnd);
  for (;;) {
    // Built afresh on every attempt: a drive named at the prompt is where vars2 and the
    // presenter are looked for next.
    try {
      writeHandoverFile(frontEnd.pc.dos, frontEnd.prompt.programDrive + std::string(HANDOVER_FILE),
                        handoverRecord(frontEnd));
      frontEnd.pc.startProgram(presenterProgram(frontEnd));
      return;
    } catch (const SystemError& error) {
      writeTroublePrompt(frontEnd, error);
    }
  }
}

}  // namespace ks
