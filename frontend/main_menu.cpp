/*
 * Draws the main menu and acts on keys until one leads away from it. 1 and F9 both return to the
 * caller, with only the key fields of the prompt context to tell them apart; 2 to 4 start a
 * sibling program. F1 and a failed memory check cover the menu with another screen, so the whole
 * menu is drawn again after them. escReturns is on while the menu is up, which makes
 * fileTroublePrompt return on Esc instead of ending the program, and it is cleared before each
 * return.
 */
#include <array>
#include <string>

#include "screens/keys.h"
#include "screens/screen_writing.h"
#include "frontend/screens.h"
#include "shared/run_state.h"

namespace ks {
namespace {

// Counts both edges, so a frame row is an edge, 25 characters and an edge.
constexpr int MENU_WIDTH = 27;

struct MenuChoice {
  int row;
  char digit;
  std::string_view rest;  // up to the closing frame line
  std::string_view program;
  bool needsMemory;
};

// Each rest is 19 characters long: with two edges, 5 blanks and the digit that makes 27. The
// Presenter has no program here because showMainMenu answers 1 itself.
constexpr std::array<MenuChoice, 4> MENU_CHOICES = {{
    {10, '1', ". Presenter        ", "", false},
    {12, '2', ". Reporter         ", "ksrep.exe", false},
    {14, '3', ". Author           ", "ksauth.exe", true},
    {16, '4', ". Preparer         ", "ksprep.exe", true},
}};

// Together with the choice rows these fill rows 8 to 18 between the frame lines; moving a choice
// means changing both tables.
constexpr std::array<int, 7> EMPTY_MENU_ROWS = {8, 9, 11, 13, 15, 17, 18};

std::string frameEdge(char left, char right) {
  return left + std::string(MENU_WIDTH - 2, box::SINGLE_HORIZONTAL) + right;
}

void drawMainMenu(FrontEnd& frontEnd) {
  const DisplaySettings& settings = frontEnd.settings;
  const int column = settings.messageColumn;
  const int frame = column + 3;
  frontEnd.prompt.escReturns = true;
  setColours(frontEnd, settings.foregroundColour, settings.backgroundColour);
  clearScreen(frontEnd);
  writeAt(frontEnd, 2, column + 5, "Kestrune Main Menu");
  writeAt(frontEnd, 5, column + 1, "Press the number of your choice");
  writeAt(frontEnd, 7, frame, frameEdge(box::SINGLE_TOP_LEFT, box::SINGLE_TOP_RIGHT));
  writeAt(frontEnd, 19, frame, frameEdge(box::SINGLE_BOTTOM_LEFT, box::SINGLE_BOTTOM_RIGHT));
  const std::string empty = box::SINGLE_VERTICAL + std::string(MENU_WIDTH - 2, ' ') + box::SINGLE_VERTICAL;
  for (const int row : EMPTY_MENU_ROWS) writeAt(frontEnd, row, frame, empty);
  for (const MenuChoice& choice : MENU_CHOICES) {
    writeAt(frontEnd, choice.row, frame, box::SINGLE_VERTICAL + std::string(5, ' '));
    writeIn(frontEnd, frontEnd.brightForeground, std::string(1, choice.digit));
    writeIn(frontEnd, settings.foregroundColour, std::string(choice.rest) + box::SINGLE_VERTICAL);
  }
  frontEnd.prompt.fkeyLabels[0] = " Help ";
  frontEnd.prompt.fkeyLabels[8] = " Quit ";
  functionKeyLine(frontEnd, LabelSpacing::Two);
  setRunStateByte(frontEnd.pc.bios, RUN_STATE_MAIN_MENU);
}

const MenuChoice* siblingChosen(int keyCode) {
  for (const MenuChoice& choice : MENU_CHOICES)
    if (!choice.program.empty() && keyCode == choice.digit) return &choice;
  return nullptr;
}

}  // namespace

void showMainMenu(FrontEnd& frontEnd) {
  LocationMark mark(frontEnd.location, MenuLocation::MainMenu);
  PromptContext& prompt = frontEnd.prompt;
  drawMainMenu(frontEnd);
  for (;;) {
    readKey(frontEnd);
    if (prompt.keyCode == '1' || prompt.fkey == 9) {
      prompt.escReturns = false;
      return;
    }
    if (const MenuChoice* choice = siblingChosen(prompt.keyCode)) {
      // checkMemory has already told the student about the shortage when it returns, so only the
      // menu is left to restore.
      if (choice->needsMemory && checkMemory(frontEnd) < MIN_MEMORY_KB) {
        drawMainMenu(frontEnd);
        continue;
      }
      startSibling(frontEnd, choice->program);
      prompt.escReturns = false;
      return;
    }
    if (prompt.fkey == 1) {
      showGeneralInformation(frontEnd);
      drawMainMenu(frontEnd);
      continue;
    }
    beep(frontEnd);
  }
}

}  // namespace ks
