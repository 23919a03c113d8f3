/*
 * Draws the title box and answers keys until Enter or F9 ends the screen. The caller learns which
 * it was from keyCode and fkey in the shared prompt context. F1 and F4 are served inside the loop,
 * and other keys beep.
 */
#include <array>

#include "screens/keys.h"
#include "screens/screen_writing.h"
#include "frontend/screens.h"

namespace ks {
namespace {

// Rows 3 to 16 inside the box, 35 characters each.
constexpr std::array<std::string_view, 14> TITLE_BOX_LINES = {
    "",
    "",
    "",
    "",
    "             KESTRUNE              ",
    "             \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4              ",
    "",
    "         Presenter Program         ",
    "",
    "           Version 2.00            ",
    "",
    "",
    "",
    "",
};

void drawTitleScreen(FrontEnd& frontEnd) {
  const int column = frontEnd.settings.messageColumn;
  clearScreen(frontEnd);
  setColours(frontEnd, frontEnd.brightForeground);
  writeAt(frontEnd, 2, column, doubleBoxTop());
  for (std::size_t i = 0; i < TITLE_BOX_LINES.size(); ++i)
    writeAt(frontEnd, 3 + static_cast<int>(i), column, doubleBoxLine(TITLE_BOX_LINES[i]));
  writeAt(frontEnd, 17, column, doubleBoxBottom());
  setColours(frontEnd, frontEnd.settings.foregroundColour);
  // Labels are indexed from 0, so entries 0, 3 and 8 belong to F1, F4 and F9.
  frontEnd.prompt.fkeyLabels[0] = "Help";
  frontEnd.prompt.fkeyLabels[3] = std::string{NOTE, ' ', NOTE};
  frontEnd.prompt.fkeyLabels[8] = "Quit";
  functionKeyLine(frontEnd, LabelSpacing::Fixed);
  frontEnd.pc.console.locate(22, column + 6);
  pressEnterLine(frontEnd);
}

}  // namespace

void showTitleScreen(FrontEnd& frontEnd) {
  LocationMark mark(frontEnd.location, MenuLocation::TitleScreen);
  PromptContext& prompt = frontEnd.prompt;
  prompt.backOut = false;
  drawTitleScreen(frontEnd);
  for (;;) {
    readKey(frontEnd);
    if (prompt.keyCode == key::ENTER || prompt.fkey == 9) return;
    if (prompt.fkey == 1) {
      showPresenterHelp(frontEnd);
      // Drawing starts with a clear and sets the key labels again, so nothing of the help screen
      // has to be undone first.
      drawTitleScreen(frontEnd);
    } else if (prompt.fkey == 4) {
      musicSwitch(frontEnd);
    } else {
      beep(frontEnd);
    }
  }
}

void musicSwitch(FrontEnd& frontEnd) {
  LocationMark mark(frontEnd.location, MenuLocation::MusicSwitch);
  int& music = frontEnd.settings.musicEnabled;
  frontEnd.pc.speaker.play("mbo4c8p64o3g16p64g16p64a8p64g16");
  // The first tune plays for both directions, the second only when music goes on. A setting other
  // than 1 counts as off and becomes 1.
  if (music == 1) {
    music = 0;
    return;
  }
  music = 1;
  frontEnd.pc.speaker.play("mbp8b8p64o4c16");
}

}  // namespace ks
