#pragma once
// What the terminal can show beyond text: asked once at start-up with the primary device
// attributes (sixel graphics is attribute 4), the window's and a cell's size in pixels (or, where
// the terminal keeps those to itself, the largest sixel image it takes, which xterm makes the
// window's size up to 1000 x 1000). A terminal that answers
// nothing within the timeout is taken to have neither.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backends/terminal/picture_writer.h"
#include "platform/backends/terminal/sixel_image.h"

namespace ks {

class TerminalSession;

struct TerminalCapabilities {
  bool sixel = false;
  std::optional<PixelSize> windowPixels;
  std::optional<PixelSize> cellPixels;  // only where the terminal says it outright
  bool operator==(const TerminalCapabilities&) const = default;
};

constexpr std::chrono::milliseconds CAPABILITY_TIMEOUT{300};

// The answers as they came in (CSI 4 ; height ; width t, CSI 6 ; height ; width t, CSI ? 2 ; 0 ;
// width ; height S, then CSI ? ... c).
TerminalCapabilities parseCapabilityAnswers(std::string_view answers);
// Whether the answers hold the device attributes yet (the last thing asked).
bool answersComplete(std::string_view answers);

// What comes in on the descriptor until the device attributes are complete, the input ends, or
// the time is up.
std::string readCapabilityAnswers(int inputFd, std::chrono::milliseconds timeout);
TerminalCapabilities askTerminal(TerminalSession& session, std::chrono::milliseconds timeout = CAPABILITY_TIMEOUT);

// What an erase leaves, known from the terminal's name (TERM) alone, since no terminal is asked:
// xterm, tmux, rxvt and the Linux console erase in the background colour; so does tmux under
// any name it gives (insideTmux: TMUX is set). Screen does so only where its name says "bce";
// a terminal not known erases in its default colours.
Erase eraseOf(std::string_view term, bool insideTmux);

}  // namespace ks
