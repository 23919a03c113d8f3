#pragma once
// What the terminal can show beyond text: asked once at start-up with kitty's graphics query (a
// one-pixel image that a terminal with the protocol answers OK to), the terminal's name and
// version (XTVERSION), the window's and a cell's size in pixels (or, where the terminal keeps
// those to itself, the largest sixel image it takes, which xterm makes the window's size up to
// 1000 x 1000), and last the primary device attributes (sixel graphics is attribute 4), which
// every terminal answers: whatever has not come by then is not coming. A terminal that answers
// nothing within the timeout is taken to have none of it.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backends/terminal/image_protocols.h"
#include "platform/backends/terminal/picture_writer.h"
#include "platform/backends/terminal/sixel_image.h"
#include "platform/machine/machine_config.h"

namespace ks {

class TerminalSession;

struct TerminalCapabilities {
  bool sixel = false;
  std::optional<PixelSize> windowPixels;
  std::optional<PixelSize> cellPixels;  // only where the terminal says it outright
  bool kitty = false;
  std::string version;  // the XTVERSION answer's text, such as "WezTerm 20240203"
  bool operator==(const TerminalCapabilities&) const = default;
};

// What the terminal's environment says where the terminal itself cannot be asked.
struct TerminalNames {
  std::string_view termProgram;  // TERM_PROGRAM: iTerm.app, WezTerm, mintty (tmux sets its own)
  std::string_view lcTerminal;   // LC_TERMINAL: iTerm2 sets it, and ssh passes LC_ variables on
  bool kittyWindow = false;      // KITTY_WINDOW_ID is set: started in kitty, perhaps through tmux
  bool insideTmux = false;       // TMUX is set
  bool tmuxPassesThrough = false;  // tmux's allow-passthrough is on for the pane
  std::string_view term;           // TERM
  // The locale's characters are UTF-8 (LC_ALL, else LC_CTYPE, else LANG): the terminal is taken
  // to show characters beyond code page 437's, as the block and braille symbols are.
  bool utf8 = false;
};

// Whether LC_ALL, LC_CTYPE and LANG (the first of them set) name UTF-8 characters.
bool utf8Locale(std::string_view lcAll, std::string_view lcCtype, std::string_view lang);

// Whether the terminal draws the sextants and wedges itself (kitty, foot, WezTerm, Ghostty do,
// whatever the font), known by its version answer or its names; inside tmux, by the terminal
// outside it where its names come through.
bool drawsLegacySymbols(const TerminalCapabilities& capabilities, const TerminalNames& names);

// The protocol a graphic screen is drawn with: the one machine.conf names, or (auto) the best the
// terminal has: kitty's, iTerm2's, sixel, else cells. Inside tmux, which answers the device
// attributes itself and drops the other questions, kitty's protocol is used where the terminal
// outside is kitty and tmux passes sequences through to it; else what tmux itself says it draws.
// Cells are symbols where the locale is UTF-8 and the terminal is not the Linux console (whose
// fonts hold code page 437's blocks and no more), else half blocks, symbols asked for or not.
ImageProtocol imageProtocolFor(TerminalGraphics setting, const TerminalCapabilities& capabilities,
                               const TerminalNames& names);
// Whether tmux passes sequences through to the terminal outside (asked of tmux itself).
bool tmuxAllowsPassthrough();

constexpr std::chrono::milliseconds CAPABILITY_TIMEOUT{300};

// The answers as they came in (CSI 4 ; height ; width t, CSI 6 ; height ; width t, CSI ? 2 ; 0 ;
// width ; height S, then CSI ? ... c).
TerminalCapabilities parseCapabilityAnswers(std::string_view answers);
// Whether the answers hold the device attributes yet (the last thing asked).
bool answersComplete(std::string_view answers);

// What comes in on the descriptor until the device attributes are complete, the input ends, or
// the time is up.
std::string readCapabilityAnswers(int inputFd, std::chrono::milliseconds timeout);
// The Linux console is not asked kitty's question nor XTVERSION: it would print what it does
// not know of them.
TerminalCapabilities askTerminal(TerminalSession& session, bool linuxConsole,
                                 std::chrono::milliseconds timeout = CAPABILITY_TIMEOUT);

// What an erase leaves, known from the terminal's name (TERM) alone, since no terminal is asked:
// xterm, tmux, rxvt and the Linux console erase in the background colour; so does tmux under
// any name it gives (insideTmux: TMUX is set). Screen does so only where its name says "bce";
// a terminal not known erases in its default colours.
Erase eraseOf(std::string_view term, bool insideTmux);

}  // namespace ks
