#pragma once
// Shows the console in the terminal: the active adapter's screen, and the other adapter's on the
// second terminal when there is one. Nothing is drawn between presentations; a presentation
// sends only what changed since the last, in one write per terminal.
#include <cstdint>
#include <optional>

#include "platform/backends/terminal/graphic_symbols.h"
#include "platform/backends/terminal/image_protocols.h"
#include "platform/backends/terminal/picture_writer.h"
#include "platform/backends/terminal/sixel_image.h"
#include "platform/backends/terminal/terminal_session.h"
#include "platform/console/console.h"
#include "platform/console/graphic_memory.h"

namespace ks {

// How the graphic modes are drawn: images of a protocol, or cells of symbols or half blocks. The
// size of the main terminal's cells in pixels, when known, places the image after a resize too;
// only a size the terminal said outright places sixel images of the changed lines alone.
// throughTmux: the image sequences are passed through tmux to the terminal outside it.
// legacySymbols: the terminal draws sextants and wedges, for cells of symbols.
struct GraphicsLook {
  ImageProtocol protocol = ImageProtocol::None;
  std::optional<PixelSize> cell;
  bool cellExact = false;
  bool throughTmux = false;
  bool legacySymbols = false;
};

class TerminalDisplay {
 public:
  // erase: what the main terminal's erases leave; the second terminal's name is not known, so its
  // blanks are written.
  TerminalDisplay(const Console& console, TerminalSession& session, ColourDepth depth, CursorShapes shapes,
                  GraphicsLook graphics = {}, Erase erase = Erase::DefaultColours);

  // Brings the terminals up to date with the console (cheap when nothing changed).
  void present();
  // For polls: presents only when the console changed or the terminal needs a redraw.
  void presentIfChanged();
  // The terminal shows something else now (another program ran): draw everything next time.
  void invalidate();
  // The terminal's bell, for a beep with no audio device.
  void ring();

 private:
  // One terminal: its cells, and the image last sent to it.
  struct Screen {
    explicit Screen(PictureWriter cells) : writer(cells) {}
    PictureWriter writer;
    GraphicFrame sixelShown;
    SixelPlacement sixelPlacement;
    CellArea imageArea;
    int sixelBackground = 0;
    bool sixelOn = false;
    // Which protocol's image the terminal shows, for taking it away.
    ImageProtocol shownProtocol = ImageProtocol::None;
  };
  std::string update(Screen& screen, Adapter adapter, TerminalSize size, ImageProtocol protocol,
                     std::optional<PixelSize> cell);
  // A picture of kitty's or iTerm2's protocol (a PNG scaled by the terminal to the cells).
  std::string scaledImage(Screen& screen, TerminalSize size, ImageProtocol protocol, std::optional<PixelSize> cell);
  std::string leaveImage(Screen& screen);

  const Console& console_;
  TerminalSession& session_;
  GraphicsLook graphics_;
  ColourDepth depth_;
  GraphicFrame frame_;
  GraphicSymbols symbols_;
  Screen main_;
  Screen second_;
  TerminalSize size_;
  std::uint64_t shownGeneration_ = 0;
  bool everShown_ = false;
};

}  // namespace ks
