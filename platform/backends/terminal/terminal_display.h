#pragma once
// Shows the console in the terminal: the active adapter's screen, and the other adapter's on the
// second terminal when there is one. Nothing is drawn between presentations; a presentation
// sends only what changed since the last, in one write per terminal.
#include <cstdint>

#include "platform/backends/terminal/picture_writer.h"
#include "platform/backends/terminal/terminal_session.h"
#include "platform/console/console.h"

namespace ks {

class TerminalDisplay {
 public:
  TerminalDisplay(const Console& console, TerminalSession& session, ColourDepth depth, CursorShapes shapes);

  // Brings the terminals up to date with the console (cheap when nothing changed).
  void present();
  // For polls: presents only when the console changed or the terminal needs a redraw.
  void presentIfChanged();
  // The terminal shows something else now (another program ran): draw everything next time.
  void invalidate();
  // The terminal's bell, for a beep with no audio device.
  void ring();

 private:
  const Console& console_;
  TerminalSession& session_;
  PictureWriter main_;
  PictureWriter second_;
  TerminalSize size_;
  std::uint64_t shownGeneration_ = 0;
  bool everShown_ = false;
};

}  // namespace ks
