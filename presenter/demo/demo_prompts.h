#pragma once
// The prompts of the demo control on the status row, and the key that answers them.
#include <string_view>
#include "platform/ascii_case.h"

namespace ks {

struct Presenter;

enum MenuCode : int { MENU_OTHER = 0, MENU_ENTER = 13, MENU_ESC = 27 };

struct MenuKey {
  char character = 0;
  int code = MENU_OTHER;
  bool is(char upper) const { return isLetter(character, upper); }
};

// Reads the keyboard itself, never the demo: what was typed ahead goes, and an extended key is
// answered with a beep and another wait.
MenuKey readMenuKey(Presenter& p);
// The status row cleared, the music set to play instead of the alert's beep, the text shown.
void showDemoPrompt(Presenter& p, std::string_view text, std::string_view music = {});

}  // namespace ks
