#pragma once
// The image protocols of today's terminals beside sixel: kitty's graphics protocol (an APC
// sequence per chunk of base64 data) and iTerm2's inline images (one OSC 1337 sequence). Both
// take the picture as a PNG file and scale it to the cells named, so a picture costs the same
// few kilobytes at any window size. Inside tmux the sequences are passed to the terminal
// outside it, where tmux allows that (allow-passthrough).
#include <optional>
#include <string>
#include <string_view>

#include "platform/backends/terminal/picture.h"
#include "platform/backends/terminal/sixel_image.h"

namespace ks {

// How a terminal's graphic screens are drawn: cells of half blocks (None), cells of symbols, or
// one of the image protocols.
enum class ImageProtocol { None, Symbols, Sixel, Kitty, Iterm };

// The cells an image covers, counted from 0.
struct CellArea {
  int row = 0;
  int column = 0;
  int rows = 0;
  int columns = 0;
  bool operator==(const CellArea&) const = default;
};
// The largest area of cells that shows the picture 4:3 and leaves the last row free (a terminal
// scrolls when an image reaches it), centred; cells taken as 8 x 16 pixels when their size is
// not known.
CellArea imageCellsFor(std::optional<PixelSize> cell, TerminalSize size);

std::string base64(std::string_view bytes);

// The PNG shown over the area (the cursor is moved there first and left there): kitty's image 1,
// placement 1, so each picture replaces the last rather than piling up on it, with no answers
// asked for; kittyDelete takes it off the screen and out of the terminal's memory.
std::string kittyImage(std::string_view png, const CellArea& area);
std::string kittyDelete();
std::string itermImage(std::string_view png, const CellArea& area);

// A sequence for the terminal outside tmux: DCS tmux; with every ESC doubled, then ST.
std::string tmuxPassthrough(std::string_view sequence);

}  // namespace ks
