#include "frontend/display_settings_file.h"

#include <string>

#include "frontend/prompts.h"
#include "frontend/screen_writing.h"
#include "platform/error.h"

namespace ks {
namespace {

std::string varsName(const FrontEnd& frontEnd) { return frontEnd.prompt.programDrive + std::string(VARS_FILE); }

void showUnreadablePrompt(FrontEnd& frontEnd) {
  plainTextSettings(frontEnd);
  clearScreen(frontEnd);
  fileTroublePrompt(frontEnd);
}

}  // namespace

void plainTextSettings(FrontEnd& frontEnd) {
  DisplaySettings& settings = frontEnd.settings;
  settings.foregroundColour = 7;
  settings.backgroundColour = 0;
  frontEnd.brightForeground = 15;
  settings.messageColumn = 1;
  setColours(frontEnd, 7, 0);
}

void loadDisplaySettings(FrontEnd& frontEnd) {
  LocationMark mark(frontEnd.location, MenuLocation::LoadDisplaySettings);
  for (;;) {
    try {
      frontEnd.settings = readVarsFile(frontEnd.pc.dos, varsName(frontEnd));
      followForeground(frontEnd);
      return;
    } catch (const SystemError&) {
      showUnreadablePrompt(frontEnd);
    }
  }
}

void saveDisplaySettings(FrontEnd& frontEnd) {
  LocationMark mark(frontEnd.location, MenuLocation::SaveDisplaySettings);
  for (;;) {
    try {
      writeVarsFile(frontEnd.pc.dos, varsName(frontEnd), frontEnd.settings);
      return;
    } catch (const SystemError& error) {
      writeTroublePrompt(frontEnd, error);
    }
  }
}

}  // namespace ks
