/*
 * Writes text in colours taken from the hand-over record, at a given place or at the cursor.
 */
#include "presenter/core/screen_layout.h"

#include "presenter/core/presenter.h"

namespace ks {

// The test comes before the cast because a negative count would turn into a huge size.
std::string blanks(int count) { return count > 0 ? std::string(static_cast<std::size_t>(count), ' ') : std::string(); }

void normalColours(Presenter& p) { p.pc.console.setColours(p.handover.foregroundColour, p.handover.backgroundColour); }

void brightColours(Presenter& p) { p.pc.console.setColours(p.screen.brightForeground, p.handover.backgroundColour); }

void reverseColours(Presenter& p) { p.pc.console.setColours(p.handover.backgroundColour, p.handover.foregroundColour); }

void writeAt(Presenter& p, int row, int column, std::string_view text, LineEnd end) {
  p.pc.console.locate(row, column);
  p.pc.console.print(text, end);
}

void writeBright(Presenter& p, std::string_view text, LineEnd end) {
  brightColours(p);
  p.pc.console.print(text, end);
  // Normal colours are set whatever was in force before, so a caller writing in reverse must set
  // it again.
  normalColours(p);
}

}  // namespace ks
