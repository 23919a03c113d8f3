#include <algorithm>

#include "presenter/core/presenter.h"

namespace ks {
namespace {

constexpr int LAST_SCREEN_LINE = 24;

}  // namespace

void showFrame(Presenter& p) {
  LocationMark here(p.errors.location, Location::ShowFrame);
  Console& console = p.pc.console;
  FrameSlot& slot = p.shownSlot();
  p.display.shownFrameStart = p.loader.lastFrameStart;
  console.clearScreen();
  const int column = p.screen.textMargin + 1;
  const std::size_t lineWidth = static_cast<std::size_t>(std::max(p.recordLength() - 2, 0));
  // A lesson wider than the screen has its lines cut at the right edge rather than wrapped
  // onto the rows below.
  const std::size_t shown = static_cast<std::size_t>(std::max(console.width() - p.screen.textMargin, 0));
  for (int i = 1; i <= slot.displayRows; ++i) {
    console.locate(console.cursorRow(), column);
    console.showCursor(false);
    std::string& line = slot.line(i);
    if (line.size() < lineWidth) line.resize(lineWidth, ' ');
    // The last row is written without a line end, so that the screen does not scroll.
    console.print(std::string_view(line).substr(0, shown), i < LAST_SCREEN_LINE ? LineEnd::NewLine : LineEnd::Stay);
  }
}

}  // namespace ks
