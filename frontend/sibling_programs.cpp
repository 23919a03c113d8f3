#include <string>

#include "screens/prompts.h"
#include "screens/screen_writing.h"
#include "frontend/screens.h"
#include "platform/error.h"

namespace ks {
namespace {

bool offersPrompt(int code) { return isMissingFile(code) || code == ERR_DISK_NOT_READY; }

}  // namespace

void startSibling(FrontEnd& frontEnd, std::string_view fileName) {
  LocationMark mark(frontEnd.location, MenuLocation::SiblingProgram);
  for (;;) {
    // Built afresh on every attempt, so a drive named at the prompt is always the one tried.
    const std::string name = frontEnd.prompt.programDrive + std::string(fileName);
    try {
      if (!frontEnd.pc.dos.exists(name)) throw SystemError(ERR_FILE_NOT_FOUND, name);
      clearScreen(frontEnd);
      frontEnd.pc.startProgram(name);
      return;
    } catch (const SystemError& error) {
      if (!offersPrompt(error.code())) return;
    }
    fileTroublePrompt(frontEnd);
    if (frontEnd.prompt.keyCode == key::ESC) return;
  }
}

}  // namespace ks
