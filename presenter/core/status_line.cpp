#include <algorithm>

#include "presenter/core/presenter.h"
#include "shared/run_state.h"

namespace ks {
namespace {

constexpr int PROMPT_COLUMNS_KEPT = 14;

// count blanks from the text margin, but never past the last column: a wider lesson must not
// wrap row 25 and scroll the screen.
void blankStatusRow(Presenter& p, int count) {
  Console& console = p.pc.console;
  const int column = p.screen.textMargin + 1;
  writeAt(p, p.status.statusRow, column, blanks(std::min(count, console.width() - column + 1)), LineEnd::Stay);
  console.locate(1, 1);
  console.showCursor(false);
}

}  // namespace

void alert(Presenter& p) {
  StatusLine& status = p.status;
  if (!status.pendingMusic.empty()) {
    p.pc.speaker.play(status.pendingMusic);
  } else {
    p.pc.speaker.beep();
  }
  p.pc.console.locate(status.statusRow, p.screen.textMargin + 1);
  reverseColours(p);
  p.pc.console.print(status.statusMessage, LineEnd::Stay);
  normalColours(p);
  status.pendingMusic.clear();
}

void clearStatusRow(Presenter& p) { blankStatusRow(p, p.recordLength() - PROMPT_COLUMNS_KEPT); }

void clearStatusRowFull(Presenter& p) { blankStatusRow(p, p.recordLength() - 2); }

void clearRunState(Presenter& p) { setRunStateByte(p.pc.bios, RUN_STATE_ENDED); }

}  // namespace ks
