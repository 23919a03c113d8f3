/*
 * Takes one key from the demo or the keyboard and decodes it into the shared key state.
 */
#include "presenter/core/presenter.h"

namespace ks {

void getKey(Presenter& p) {
  KeyState& keys = p.keys;
  // The keyboard's wait sleeps until a key comes: no spinning on the keyboard.
  keys.keyText = p.demo.demoPlaying ? nextDemoKey(p) : p.pc.keyboard.waitKey();
  ++keys.keysTaken;
  // Cleared before the length test, so an ordinary key cannot leave an old page flag set.
  keys.pageKey = keys.homeKey = keys.pageUpKey = keys.endKey = keys.pageDownKey = false;
  keys.keyCode = keys.keyText.empty() ? 0 : static_cast<unsigned char>(keys.keyText.back());
  keys.keyLength = static_cast<int>(keys.keyText.size());
  // Scan codes overlap characters: Home is 71, which is also "G".
  if (keys.keyLength != 2) return;
  keys.homeKey = keys.keyCode == scan::HOME;
  keys.pageUpKey = keys.keyCode == scan::PAGE_UP;
  keys.endKey = keys.keyCode == scan::END;
  keys.pageDownKey = keys.keyCode == scan::PAGE_DOWN;
  keys.pageKey = keys.homeKey || keys.pageUpKey || keys.endKey || keys.pageDownKey;
}

}  // namespace ks
