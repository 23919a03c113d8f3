/*
 * Shows a demo prompt and reads its answer; callers prompt first, then read, and decide themselves
 * what to do with a key they refuse.
 */
#include "presenter/demo/demo_prompts.h"

#include "presenter/core/presenter.h"

namespace ks {

MenuKey readMenuKey(Presenter& p) {
  Keyboard& keyboard = p.pc.keyboard;
  keyboard.flush();
  for (;;) {
    const std::string keyText = keyboard.waitKey();
    if (keyText.size() != 1) {
      p.pc.speaker.beep();
      continue;
    }
    const char c = keyText.front();
    // MENU_OTHER keys keep their character, so MenuKey::is can match a letter in either case.
    const int code = c == key::ENTER ? MENU_ENTER : c == key::ESC ? MENU_ESC : MENU_OTHER;
    return {c, code};
  }
}

void showDemoPrompt(Presenter& p, std::string_view text, std::string_view music) {
  clearStatusRowFull(p);
  if (!music.empty()) p.status.pendingMusic = std::string(music);
  p.status.statusMessage = std::string(text);
  alert(p);
}

}  // namespace ks
