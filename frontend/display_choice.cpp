#include "frontend/adapter_switching.h"
#include "frontend/colour_selection.h"
#include "frontend/display_settings_file.h"
#include "frontend/displays.h"
#include "screens/keys.h"
#include "screens/screen_writing.h"

namespace ks {
namespace {

void askForMonochrome(FrontEnd& frontEnd) {
  clearScreen(frontEnd);
  writeAt(frontEnd, 4, frontEnd.settings.messageColumn, "Want to use the Zolmark monochrome? (Y/N)");
}

// The question first goes up on the display not in use, so that a student looking at either
// monitor sees it; then the front end comes back to the display it was on.
void askOnOtherDisplay(FrontEnd& frontEnd) {
  plainScreen(frontEnd);
  if (frontEnd.settings.activeDisplay == 1) {
    selectColour(frontEnd);
    applyCentring(frontEnd);
    askForMonochrome(frontEnd);
    monoDefaults(frontEnd);
    selectMonochrome(frontEnd);
    return;
  }
  monoDefaults(frontEnd);
  selectMonochrome(frontEnd);
  askForMonochrome(frontEnd);
  loadDisplaySettings(frontEnd);
  selectColour(frontEnd);
  applyColours(frontEnd);
  applyCentring(frontEnd);
}

void chooseColourDisplay(FrontEnd& frontEnd) {
  plainScreen(frontEnd);
  selectColour(frontEnd);
  colourSelection(frontEnd);
  applyColours(frontEnd);
  applyCentring(frontEnd);
  saveDisplaySettings(frontEnd);
  clearScreen(frontEnd);
}

enum class Answer { Monochrome, Colour };

// The answer on the display in use; every key but Y and N is refused and the question asked
// again. Returns Colour when the colour selection is to follow.
Answer answerMonochromeQuestion(FrontEnd& frontEnd) {
  const DisplaySettings& settings = frontEnd.settings;
  for (;;) {
    askForMonochrome(frontEnd);
    readKey(frontEnd);
    const int answer = frontEnd.prompt.keyCode;
    if (answer == 'N' && frontEnd.displays.displaysInstalled == 1) {
      clearScreen(frontEnd);
      writeAt(frontEnd, 6, settings.messageColumn, "The Monochrome is your only display.");
      beep(frontEnd);
      monoDefaults(frontEnd);
      saveDisplaySettings(frontEnd);
      clearScreen(frontEnd);
      return Answer::Monochrome;
    }
    if (answer == 'Y' && settings.activeDisplay == 2) {
      switchMessage(frontEnd);
      monoDefaults(frontEnd);
      selectMonochrome(frontEnd);
      saveDisplaySettings(frontEnd);
      clearScreen(frontEnd);
      return Answer::Monochrome;
    }
    if (answer != 'Y' && answer != 'N') {
      beep(frontEnd);
      continue;
    }
    if (answer == 'Y') {
      // Already on the monochrome display: its defaults hold for this run, unsaved.
      clearScreen(frontEnd);
      return Answer::Monochrome;
    }
    if (settings.activeDisplay == 1) switchMessage(frontEnd);
    return Answer::Colour;
  }
}

}  // namespace

void chooseDisplay(FrontEnd& frontEnd) {
  LocationMark mark(frontEnd.location, MenuLocation::ChooseDisplay);
  clearScreen(frontEnd);
  const bool colourOnly = frontEnd.displays.displaysInstalled == 2 || frontEnd.displays.colourOnlyMachine;
  if (!colourOnly) {
    askOnOtherDisplay(frontEnd);
    if (answerMonochromeQuestion(frontEnd) == Answer::Monochrome) return;
  }
  chooseColourDisplay(frontEnd);
}

}  // namespace ks
