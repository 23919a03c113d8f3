/*
 * Joins the terminal session, the picture drawn on it and its keyboard into one display, choosing
 * colours, cursor shapes and image protocol from the configuration, the environment and the
 * terminal's own answers. Signal handlers only note an interrupt in the session's signals; present
 * and pause turn that note into a ProgramInterrupted exception in ordinary code. A pause sleeps on
 * the handlers' pipe, so a signal can end it or have the screen drawn again.
 */
#include "platform/backends/terminal/terminal_screen.h"

#include <poll.h>

#include <cstdlib>
#include <cstdio>
#include <string_view>

#include "platform/backends/terminal/terminal_capabilities.h"
#include "platform/escape_controls.h"
#include "platform/program_end.h"

namespace ks {
namespace {

// An unset variable reads as empty, because a string_view must not be made from a null pointer.
std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The second terminal if machine.conf names one; a device that cannot be opened is reported and
// the program goes on with one terminal, as a PC goes on with its second monitor switched off.
int secondTerminalOf(const MachineConfig& config) {
  if (config.secondTerminal.empty()) return -1;
  try {
    return openSecondTerminal(config.secondTerminal);
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "%s\n", escapeControls(e.what()).c_str());
    return -1;
  }
}

// The image protocol the terminal draws (or machine.conf names), else cells of symbols or blocks.
GraphicsLook graphicsLookOf(const MachineConfig& config, TerminalSession& session) {
  // With blocks configured, the default look goes back before the terminal is asked anything.
  GraphicsLook look;
  if (config.graphics == TerminalGraphics::Blocks) return look;
  const TerminalCapabilities capabilities = askTerminal(session, environment("TERM") == "linux");
  const bool insideTmux = !environment("TMUX").empty();
  const TerminalNames names{environment("TERM_PROGRAM"),
                            environment("LC_TERMINAL"),
                            !environment("KITTY_WINDOW_ID").empty(),
                            insideTmux,
                            insideTmux && tmuxAllowsPassthrough(),
                            environment("TERM"),
                            utf8Locale(environment("LC_ALL"), environment("LC_CTYPE"), environment("LANG"))};
  look.protocol = imageProtocolFor(config.graphics, capabilities, names);
  look.throughTmux = names.insideTmux && look.protocol == ImageProtocol::Kitty;
  look.legacySymbols = drawsLegacySymbols(capabilities, names);
  // A reported cell size is taken as exact. Otherwise the window is divided by its cells, and the
  // remainder is lost: 1000 pixels over 80 columns give 12, with 40 left over, so cellExact is not
  // set. The test for zero columns and rows guards the division.
  const TerminalSize cells = session.size();
  if (capabilities.cellPixels) {
    look.cell = capabilities.cellPixels;
    look.cellExact = true;
  } else if (capabilities.windowPixels && cells.columns > 0 && cells.rows > 0) {
    look.cell = PixelSize{capabilities.windowPixels->width / cells.columns, capabilities.windowPixels->height / cells.rows};
  }
  return look;
}

}  // namespace

// The members are built in the order the class declares them: graphicsLookOf talks to the terminal
// through session_, which must therefore come before display_. Destruction runs backwards, so the
// session gives the terminal back last.
TerminalScreen::TerminalScreen(const Console& console, const MachineConfig& config)
    : session_(secondTerminalOf(config), environment("TERM") == "linux"),
      display_(console, session_, colourDepthFor(environment("COLORTERM"), environment("TERM")),
               environment("TERM") == "linux" ? CursorShapes::LinuxConsole : CursorShapes::Decscusr,
               graphicsLookOf(config, session_), eraseOf(environment("TERM"), !environment("TMUX").empty())),
      keyboard_(session_, display_) {}

int TerminalScreen::interruptSignal() const { return session_.signals().interruptSignal(); }

void TerminalScreen::checkInterrupt() {
  if (interruptSignal() != 0) throw ProgramInterrupted{};
}

void TerminalScreen::present() {
  checkInterrupt();
  display_.present();
}

void TerminalScreen::pause(std::chrono::milliseconds duration) {
  const auto deadline = std::chrono::steady_clock::now() + duration;
  for (;;) {
    // Rounded up, so that a last fraction of a millisecond is still waited for and the pause does
    // not end early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    TerminalSignals& signals = session_.signals();
    pollfd wake{signals.wakeFd(), POLLIN, 0};
    // A timeout or a wait broken by a signal goes round again with the time left. The handler has
    // written to the pipe by then, so the next poll returns at once.
    if (::poll(&wake, 1, static_cast<int>(left.count())) <= 0) continue;
    // Emptied before the flag is read: a signal that comes after this leaves a new byte and wakes
    // the next poll.
    signals.drainWake();
    checkInterrupt();
    display_.present();
  }
}

}  // namespace ks
