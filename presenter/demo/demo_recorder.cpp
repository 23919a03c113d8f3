// The demo recorder: the keys of each input the instructor completes while preparing, with the
// seconds it took, one line of the demo file an input.
#include <algorithm>
#include <array>

#include "presenter/core/presenter.h"
#include "presenter/demo/demo_clock.h"
#include "presenter/demo/demo_entry.h"
#include "presenter/demo/demo_file.h"
#include "presenter/demo/demo_flow.h"

namespace ks {
namespace {

// The extended keys a demo can type again: the cursor moves and the editing keys of the field.
constexpr std::array<int, 4> RECORDED_SCAN_CODES = {scan::LEFT, scan::RIGHT, scan::INSERT, scan::DELETE};
constexpr char FIRST_PRINTABLE = 32;
constexpr int LAST_RECORDED_CODE = 127;
// Typing this is how the instructor reaches the finishing menu: it is never played back.
constexpr std::string_view FINISH_COMMAND = "goto demo";

}  // namespace

void startDemoEntry(Presenter& p) {
  p.demo.demoEntryStart = demoSecondsNow(p);
  p.demo.demoKeys.clear();
}

bool recordDemoKey(Presenter& p) {
  const KeyState& k = p.keys;
  std::string& keys = p.demo.demoKeys;
  if (k.keyLength == 2) {
    if (std::ranges::find(RECORDED_SCAN_CODES, k.keyCode) == RECORDED_SCAN_CODES.end()) return false;
    keys += DEMO_EXTENDED_KEY_MARK;
    keys += static_cast<char>(k.keyCode);
    return true;
  }
  if (k.keyLength != 1) return false;
  if (k.keyCode == key::ENTER) return true;
  if ((k.keyCode >= FIRST_PRINTABLE && k.keyCode <= LAST_RECORDED_CODE) || k.keyCode == key::BACKSPACE) {
    keys += k.keyText.front();
    return true;
  }
  return false;
}

void finishDemoEntry(Presenter& p) {
  DemoState& demo = p.demo;
  if (demo.demoKeys == FINISH_COMMAND) return;
  long seconds = demoSecondsNow(p) - demo.demoEntryStart;
  // Past midnight the difference goes negative; a time no clock could give is not kept either.
  if (seconds > DEMO_MAX_SECONDS || seconds < 0) seconds = DEMO_DEFAULT_SECONDS;
  try {
    writeDemoLine(p, demoEntryLine(demo.demoKeys, seconds));
    ++demo.demoEntryCount;
  } catch (const SystemError&) {
    // The entry is lost; the preparation goes on with the next input.
    p.status.statusMessage = "Error while writing Demo File";
    alert(p);
    pauseThreeSeconds(p);
    clearStatusRowFull(p);
  }
}

}  // namespace ks
