#include "screens/keys.h"

namespace ks {
namespace {
constexpr int LAST_UNCHANGED_CODE = 90;
constexpr int CASE_STEP = 32;
constexpr int F1_SCAN = 59;
constexpr int F10_SCAN = 68;
}  // namespace

void readKey(Screens& screens) { takeKey(screens, screens.pc.keyboard.waitKey()); }

void takeKey(Screens& screens, std::string_view key) {
  PromptContext& prompt = screens.prompt;
  prompt.keyCode = key.empty() ? 0 : static_cast<unsigned char>(key.back());
  prompt.fkey = 0;
  const bool extended = key.size() == 2 && key.front() == '\0';
  prompt.extended = extended;
  if (extended && prompt.keyCode >= F1_SCAN && prompt.keyCode <= F10_SCAN) {
    prompt.fkey = prompt.keyCode - F1_SCAN + 1;
    prompt.keyCode = 0;
    return;
  }
  // Lower case becomes upper case this way; so do the few other codes above 90, and the arrow
  // keys arrive as the codes of H, K, M and P, which every screen that reads them relies on.
  if (prompt.keyCode > LAST_UNCHANGED_CODE) prompt.keyCode -= CASE_STEP;
}

void waitForEnter(Screens& screens) {
  for (;;) {
    readKey(screens);
    if (screens.prompt.keyCode == key::ENTER) return;
    screens.pc.speaker.beep();
  }
}

}  // namespace ks
