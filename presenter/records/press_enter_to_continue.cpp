/*
 * Writes the prompt where the caller left the cursor, then moves the cursor to row 16, so callers
 * position it before the call.
 */
#include "presenter/core/presenter.h"
#include "presenter/core/screen_texts.h"

namespace ks {

void pressEnterToContinue(Presenter& p) {
  Console& console = p.pc.console;
  console.print("Press ", LineEnd::Stay);
  brightColours(p);
  console.print(ENTER_GLYPH, LineEnd::Stay);
  normalColours(p);
  console.print(" to continue.", LineEnd::Stay);
  console.locate(16, p.handover.messageColumn);
  console.showCursor(false);
  // Keys typed ahead are dropped, so an earlier Enter cannot dismiss the prompt unseen.
  p.pc.keyboard.flush();
  abandonDemoEntry(p);
  for (;;) {
    getKey(p);
    if (p.keys.keyCode == key::ENTER && p.keys.keyLength == 1) return;
    p.pc.speaker.beep();
  }
}

}  // namespace ks
