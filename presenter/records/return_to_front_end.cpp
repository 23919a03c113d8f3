/*
 * Marks the lesson as over, then tries to start the menu program until it succeeds or the student
 * presses Esc.
 */
#include "presenter/records/return_to_front_end.h"

#include "platform/program_end.h"
#include "presenter/core/presenter.h"
#include "shared/run_state.h"

namespace ks {
namespace {

constexpr std::string_view FRONT_END_PROGRAM = "KSMENU.EXE";

}  // namespace

void returnToFrontEnd(Presenter& p) {
  LocationMark here(p.errors.location, Location::ReturnToFrontEnd);
  setRunStateByte(p.pc.bios, RUN_STATE_LESSON_OVER);
  for (;;) {
    try {
      HandlerInForce exitHandler(p.errors, ErrorHandler::Exit);
      closeLessonFile(p);
      const std::string program = p.names.programDrive + std::string(FRONT_END_PROGRAM);
      // A missing file takes the same path as a failed start: the catch swallows the error and the
      // prompt follows.
      if (!p.pc.dos.exists(program)) throw SystemError(ERR_FILE_NOT_FOUND, program);
      p.pc.startProgram(program);
    } catch (const SystemError&) {
    }
    // Any answer but Esc goes round again, and the path is built anew there because the prompt may
    // have changed programDrive.
    programFilesPrompt(p);
    if (p.keys.keyCode == key::ESC) {
      p.pc.console.clearScreen();
      throw ProgramEnd{0};
    }
  }
}

}  // namespace ks
