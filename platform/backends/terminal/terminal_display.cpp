#include "platform/backends/terminal/terminal_display.h"

#include "platform/backends/png/display_image.h"
#include "platform/backends/png/png_image.h"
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
      symbols_(SymbolLook{depth, graphics.legacySymbols}),
      main_(PictureWriter(depth, shapes, erase)),
      second_(PictureWriter(depth, shapes)),
      size_(session.size()) {}

// A graphic screen goes out as an image when it changed, or as cells like text; leaving the image
// for text draws every cell again.
std::string TerminalDisplay::update(Screen& screen, Adapter adapter, TerminalSize size, ImageProtocol protocol,
                                    std::optional<PixelSize> cell) {
  const bool graphic = adapter == Adapter::Colour && console_.graphics().mode != TEXT_MODE;
  if (!graphic) {
    std::string out = leaveImage(screen);
    return out + screen.writer.update(composeScreen(console_, adapter, size));
  }
  renderGraphicFrame(console_.graphics(), frame_);
  if (protocol == ImageProtocol::None) return leaveImage(screen) + screen.writer.update(composeGraphicBlocks(console_, frame_, size));
  if (protocol == ImageProtocol::Symbols) return leaveImage(screen) + screen.writer.update(symbols_.compose(console_, frame_, size));
  if (protocol != ImageProtocol::Sixel) return scaledImage(screen, size, protocol, cell);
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
  screen.shownProtocol = ImageProtocol::Sixel;
  screen.sixelBackground = console_.graphics().background;
  screen.sixelShown = frame_;
  screen.sixelPlacement = placement;
  screen.writer.invalidate();
  return out + update + "\x1b[H";
}

// The picture as a PNG of its own pixels, which the terminal scales to the cells: sent again only
// when it changed, replacing the one before.
std::string TerminalDisplay::scaledImage(Screen& screen, TerminalSize size, ImageProtocol protocol,
                                         std::optional<PixelSize> cell) {
  const CellArea area = imageCellsFor(cell, size);
  const bool drawn = screen.sixelOn && screen.shownProtocol == protocol && screen.imageArea == area &&
                     screen.sixelBackground == console_.graphics().background;
  if (drawn && screen.sixelShown == frame_) return {};
  const std::string png = encodePng(frameImage(frame_));
  std::string image = protocol == ImageProtocol::Kitty ? kittyImage(png, area) : itermImage(png, area);
  if (graphics_.throughTmux) image = tmuxPassthrough(image);
  std::string out = drawn ? "" : leaveImage(screen) + clearAroundPicture(console_.graphics(), depth_);
  screen.sixelOn = true;
  screen.shownProtocol = protocol;
  screen.sixelBackground = console_.graphics().background;
  screen.sixelShown = frame_;
  screen.imageArea = area;
  screen.writer.invalidate();
  return out + image + "\x1b[H";
}

// Text or cells come back: the image taken off (kitty keeps its images over the cells until told)
// and every cell drawn again.
std::string TerminalDisplay::leaveImage(Screen& screen) {
  std::string out;
  // After a redraw of everything kitty may still hold the image over the cells.
  if (screen.shownProtocol == ImageProtocol::Kitty)
    out = graphics_.throughTmux ? tmuxPassthrough(kittyDelete()) : kittyDelete();
  if (!screen.sixelOn) return out;
  screen.sixelOn = false;
  screen.shownProtocol = ImageProtocol::None;
  screen.writer.invalidate();
  return out + std::string(CLEAR_AND_HOME);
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
  session_.write(update(main_, active, size_, graphics_.protocol, graphics_.cell));
  // The second terminal is never asked what it draws: blocks show everywhere.
  if (session_.hasSecond())
    session_.writeSecond(update(second_, otherAdapter(active), session_.secondSize(), ImageProtocol::None, std::nullopt));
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
