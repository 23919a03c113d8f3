#include "platform/backends/terminal/terminal_display.h"

#include "platform/backends/terminal/screen_picture.h"

namespace ks {
namespace {

Adapter otherAdapter(Adapter adapter) { return adapter == Adapter::Mono ? Adapter::Colour : Adapter::Mono; }

}  // namespace

TerminalDisplay::TerminalDisplay(const Console& console, TerminalSession& session, ColourDepth depth,
                                 CursorShapes shapes)
    : console_(console), session_(session), main_(depth, shapes), second_(depth, shapes), size_(session.size()) {}

void TerminalDisplay::present() {
  if (!session_.holding()) {
    // Another program was to take the terminal but could not be started.
    session_.takeBack();
    invalidate();
  }
  if (session_.signals().takeRedraw()) {
    size_ = session_.size();
    invalidate();
  }
  const Adapter active = console_.activeAdapter();
  session_.write(main_.update(composeScreen(console_, active, size_)));
  if (session_.hasSecond()) {
    session_.writeSecond(second_.update(composeScreen(console_, otherAdapter(active), session_.secondSize())));
  }
  shownGeneration_ = console_.generation();
  everShown_ = true;
}

void TerminalDisplay::presentIfChanged() {
  if (!everShown_ || console_.generation() != shownGeneration_ || !session_.holding()) {
    present();
    return;
  }
  if (session_.signals().takeRedraw()) {
    size_ = session_.size();
    invalidate();
    present();
  }
}

void TerminalDisplay::invalidate() {
  main_.invalidate();
  second_.invalidate();
}

void TerminalDisplay::ring() { session_.write("\a"); }

}  // namespace ks
