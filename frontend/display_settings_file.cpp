/*
 * Moves the display settings between memory and VARS, asking and trying again for as long as the
 * file operation raises a SystemError. The path is rebuilt on each attempt, so a drive named at
 * the prompt counts at the next one.
 */
#include "frontend/display_settings_file.h"

#include <string>

#include "screens/prompts.h"
#include "screens/screen_writing.h"
#include "platform/error.h"

namespace ks {
namespace {

std::string varsName(const FrontEnd& frontEnd) { return frontEnd.prompt.programDrive + std::string(VARS_FILE); }

void showUnreadablePrompt(FrontEnd& frontEnd) {
  // Plain settings go in first, because the prompt is drawn with the very settings that could not
  // be read.
  plainTextSettings(frontEnd);
  clearScreen(frontEnd);
  fileTroublePrompt(frontEnd);
}

}  // namespace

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
