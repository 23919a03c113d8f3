#include "platform/backends/terminal/terminal_display.h"

#include "platform/backends/terminal/graphic_blocks.h"
#include "platform/backends/terminal/screen_picture.h"

namespace ks {
namespace {

Adapter otherAdapter(Adapter adapter) { return adapter == Adapter::Mono ? Adapter::Colour : Adapter::Mono; }

constexpr std::string_view CLEAR_AND_HOME = "\x1b[?25l\x1b[2J\x1b[H";

// The terminal cleared to the colour around the picture, as the monitor's border shows it: the
// background in medium resolution, black in high.
std::string clearAroundPicture(const ColourGraphics& graphics, ColourDepth depth) {
  const int around = graphics.mode == MEDIUM_RESOLUTION ? graphics.background & 15 : 0;
  std::string out = "\x1b[0;";
  appendColourParameters(out, PC_COLOURS[static_cast<std::size_t>(around)], true, depth);
  return out + "m\x1b[?25l\x1b[2J\x1b[0m";
}

}  // namespace

TerminalDisplay::TerminalDisplay(const Console& console, TerminalSession& session, ColourDepth depth,
                                 CursorShapes shapes, GraphicsLook graphics, Erase erase)
    : console_(console),
      session_(session),
      graphics_(graphics),
      depth_(depth),
      main_(PictureWriter(depth, shapes, erase)),
      second_(PictureWriter(depth, shapes)),
      size_(session.size()) {}

// A graphic screen goes out as one sixel image when it changed, or as cells like text; leaving
// the image for text draws every cell again.
std::string TerminalDisplay::update(Screen& screen, Adapter adapter, TerminalSize size, bool sixel,
                                    std::optional<PixelSize> cell) {
  const bool graphic = adapter == Adapter::Colour && console_.graphics().mode != TEXT_MODE;
  if (!graphic) {
    std::string out;
    if (screen.sixelOn) {
      screen.sixelOn = false;
      screen.writer.invalidate();
      out = CLEAR_AND_HOME;
    }
    return out + screen.writer.update(composeScreen(console_, adapter, size));
  }
  renderGraphicFrame(console_.graphics(), frame_);
  if (!sixel) return screen.writer.update(composeGraphicBlocks(console_, frame_, size));
  std::optional<PixelSize> window;
  if (cell) window = PixelSize{cell->width * size.columns, cell->height * size.rows};
  const SixelPlacement placement = sixelPlacementFor(window, size.columns, size.rows);
  // Where the image stood before, in the same border, only what changed is drawn again.
  const bool drawn = screen.sixelOn && screen.sixelPlacement == placement &&
                     screen.sixelShown.width == frame_.width && screen.sixelBackground == console_.graphics().background;
  const int cellHeight = cell && graphics_.cellExact ? cell->height : 0;
  std::string update = sixelUpdate(drawn ? screen.sixelShown : GraphicFrame{}, frame_, placement, cellHeight);
  if (update.empty()) return {};
  std::string out = drawn ? "" : clearAroundPicture(console_.graphics(), depth_);
  screen.sixelOn = true;
  screen.sixelBackground = console_.graphics().background;
  screen.sixelShown = frame_;
  screen.sixelPlacement = placement;
  screen.writer.invalidate();
  return out + update + "\x1b[H";
}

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
  session_.write(update(main_, active, size_, graphics_.sixel, graphics_.cell));
  // The second terminal is never asked what it draws: blocks show everywhere.
  if (session_.hasSecond())
    session_.writeSecond(update(second_, otherAdapter(active), session_.secondSize(), false, std::nullopt));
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
  for (Screen* screen : {&main_, &second_}) {
    screen->writer.invalidate();
    screen->sixelShown = GraphicFrame{};
    screen->sixelOn = false;
  }
}

void TerminalDisplay::ring() { session_.write("\a"); }

}  // namespace ks
