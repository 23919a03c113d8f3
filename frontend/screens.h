#pragma once
// The screens of the front end and their keys.
#include <string_view>

#include "frontend/front_end.h"

namespace ks {

// The opening screen: returns for the main menu, or with backOut set when the student quits.
void showOpeningScreen(FrontEnd& frontEnd);
// The presenter title screen: returns with fkey 9 for the main menu, or with keyCode 13 when
// the student wants to choose a lesson.
void showTitleScreen(FrontEnd& frontEnd);
// F4 on the title screen: music on or off, with a tune for each.
void musicSwitch(FrontEnd& frontEnd);

// The main menu: returns with fkey 9 for the opening screen, otherwise for the title screen.
// Starting a sibling program ends the front end.
void showMainMenu(FrontEnd& frontEnd);
// Starts programDrive + fileName in place of the front end; returns (for the title screen) only
// when the student gives up at the file-trouble prompt or the start fails otherwise.
void startSibling(FrontEnd& frontEnd, std::string_view fileName);
// The memory size in KB; below MIN_MEMORY_KB the student is told so first.
int checkMemory(FrontEnd& frontEnd);
constexpr int MIN_MEMORY_KB = 96;

void showGeneralInformation(FrontEnd& frontEnd);
void showPresenterHelp(FrontEnd& frontEnd);

}  // namespace ks
