/*
 * Draws the opening screen and waits for Enter, F9 or F3. Enter leaves backOut as it was and F9
 * sets it, so a caller that tests it must have cleared it before. F3 opens the display choice,
 * after which the screen is drawn afresh with whatever settings are then in force.
 */
#include "frontend/banner.h"
#include "frontend/displays.h"
#include "screens/keys.h"
#include "screens/screen_writing.h"
#include "frontend/screens.h"
#include "shared/run_state.h"

namespace ks {
namespace {

void drawOpeningScreen(FrontEnd& frontEnd) {
  const DisplaySettings& settings = frontEnd.settings;
  const int column = settings.messageColumn;
  setColours(frontEnd, frontEnd.brightForeground, settings.backgroundColour, settings.borderColour);
  clearScreen(frontEnd);
  const auto banner = bannerRows();
  for (int row = 1; row <= 8; ++row) writeAt(frontEnd, row, column, banner[row - 1]);
  writeAt(frontEnd, 11, column, doubleBoxTop());
  setRunStateByte(frontEnd.pc.bios, RUN_STATE_OPENING_SCREEN);
  writeAt(frontEnd, 12, column, doubleBoxLine("             KESTRUNE              "));
  writeAt(frontEnd, 13, column, doubleBoxLine("           Version 2.00            "));
  writeAt(frontEnd, 14, column, doubleBoxBottom());
  setColours(frontEnd, settings.foregroundColour);
  frontEnd.pc.console.locate(22, column + 6);
  pressEnterLine(frontEnd);
  // The key loop makes the same test before it accepts F3; the two must agree, or the label would
  // offer a key that only beeps.
  const bool colourChoice = frontEnd.displays.displaysInstalled != 1;
  // Labels count from 0, so index 8 belongs to F9 and index 2 to F3.
  frontEnd.prompt.fkeyLabels[8] = "Quit";
  if (colourChoice) frontEnd.prompt.fkeyLabels[2] = "Color";
  functionKeyLine(frontEnd, colourChoice ? LabelSpacing::Two : LabelSpacing::One);
}

}  // namespace

void showOpeningScreen(FrontEnd& frontEnd) {
  LocationMark mark(frontEnd.location, MenuLocation::OpeningScreen);
  PromptContext& prompt = frontEnd.prompt;
  drawOpeningScreen(frontEnd);
  for (;;) {
    readKey(frontEnd);
    if (prompt.keyCode == key::ENTER) return;
    if (prompt.fkey == 9) {
      prompt.backOut = true;
      return;
    }
    if (prompt.fkey == 3 && frontEnd.displays.displaysInstalled != 1) {
      chooseDisplay(frontEnd);
      drawOpeningScreen(frontEnd);
      continue;
    }
    beep(frontEnd);
  }
}

}  // namespace ks
