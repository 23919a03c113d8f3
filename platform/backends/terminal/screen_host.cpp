#include "platform/backends/terminal/screen_host.h"

#include <poll.h>
#include <signal.h>

#include <cstdlib>
#include <cstdio>
#include <string_view>

#include "platform/backends/terminal/terminal_capabilities.h"
#include "platform/escape_controls.h"
#include "platform/program_end.h"

namespace ks {
namespace {

// An unset variable reads as empty. The view points into the environment itself, so it must not be
// kept across a change to that variable.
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
  const TerminalSize cells = session.size();
  if (capabilities.cellPixels) {
    look.cell = capabilities.cellPixels;
    look.cellExact = true;
  } else if (capabilities.windowPixels && cells.columns > 0 && cells.rows > 0) {
    look.cell = PixelSize{capabilities.windowPixels->width / cells.columns, capabilities.windowPixels->height / cells.rows};
  }
  return look;
}

// In the windows no terminal session catches the signals that ask a program to end: these do,
// so that Ctrl-C in the terminal the program was started from, SIGTERM or SIGHUP end it as an
// interrupted program ends, at its next wait. A second one ends it at once.
volatile sig_atomic_t windowInterrupt = 0;

void onWindowInterrupt(int signal) {
  if (windowInterrupt != 0) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    return;
  }
  windowInterrupt = signal;
}

constexpr int WINDOW_END_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

struct ScreenHost::WindowSignals {
  struct sigaction previous[std::size(WINDOW_END_SIGNALS)]{};
  WindowSignals() {
    windowInterrupt = 0;
    struct sigaction action {};
    action.sa_handler = onWindowInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a wait is broken, and looks at the flag
    for (std::size_t i = 0; i < std::size(WINDOW_END_SIGNALS); ++i) ::sigaction(WINDOW_END_SIGNALS[i], &action, &previous[i]);
  }
  ~WindowSignals() {
    for (std::size_t i = 0; i < std::size(WINDOW_END_SIGNALS); ++i) ::sigaction(WINDOW_END_SIGNALS[i], &previous[i], nullptr);
  }
  WindowSignals(const WindowSignals&) = delete;
  WindowSignals& operator=(const WindowSignals&) = delete;
};

struct ScreenHost::TerminalParts {
  TerminalSession session;
  TerminalDisplay display;
  TerminalKeyboard keyboard;

  TerminalParts(const Console& console, const MachineConfig& config)
      : session(secondTerminalOf(config), environment("TERM") == "linux"),
        display(console, session, colourDepthFor(environment("COLORTERM"), environment("TERM")),
                environment("TERM") == "linux" ? CursorShapes::LinuxConsole : CursorShapes::Decscusr,
                graphicsLookOf(config, session), eraseOf(environment("TERM"), !environment("TMUX").empty())),
        keyboard(session, display) {}
};

ScreenHost::ScreenHost(const Console& console, const MachineConfig& config) : console_(console), config_(config) {
  if (config.screen == ScreenKind::Window) {
    try {
      window_ = std::make_unique<WindowScreen>(console, config);
      windowKeys_ = std::make_unique<WindowKeyboard>(*window_);
      windowSignals_ = std::make_unique<WindowSignals>();
      window_->setInterruptCheck([this] { checkInterrupt(); });
      return;
    } catch (const monitor::NoDesktop& e) {
      // Asked for windows where there can be none: said on the shell's screen, and the program
      // ends, rather than a terminal nobody asked for or windows nobody sees.
      throw std::runtime_error(escapeControls(e.what()) +
                               ".\nStart the program from a desktop, or show the displays in the terminal (screen = terminal).");
    } catch (const monitor::MonitorUnavailable& e) {
      std::fprintf(stderr, "%s; going on in the terminal\n", escapeControls(e.what()).c_str());
    }
  }
  takeTerminal();
}

// Defined here because unique_ptr can destroy TerminalParts only where that type is complete; the
// header merely declares it.
ScreenHost::~ScreenHost() = default;

// Null while the program is in the windows. A call that falls back can change that, so the result
// should be asked for again and not remembered.
TerminalSession* ScreenHost::session() { return terminal_ ? &terminal_->session : nullptr; }

void ScreenHost::takeTerminal() { terminal_ = std::make_unique<TerminalParts>(console_, config_); }

void ScreenHost::fallBack(const std::string& why) {
  window_.reset();
  windowKeys_.reset();
  windowSignals_.reset();
  try {
    takeTerminal();
  } catch (const std::runtime_error&) {
    throw MonitorGone(why + ", and there is no terminal to go on in");
  }
  terminal_->display.invalidate();
}

int ScreenHost::interruptSignal() const {
  if (terminal_) return terminal_->session.signals().interruptSignal();
  return windowSignals_ ? windowInterrupt : 0;
}

void ScreenHost::checkInterrupt() {
  if (interruptSignal() != 0) throw ProgramInterrupted{};
}

void ScreenHost::present() {
  if (window_) {
    checkInterrupt();
    try {
      window_->present();
      return;
    } catch (const monitor::MonitorLost& e) {
      fallBack(e.what());
    }
  }
  checkInterrupt();
  terminal_->display.present();
}

void ScreenHost::presentIfChanged() {
  if (window_) {
    present();
    return;
  }
  terminal_->display.presentIfChanged();
}

void ScreenHost::sleep(std::chrono::milliseconds duration) {
  const auto deadline = std::chrono::steady_clock::now() + duration;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    if (!terminal_) {
      // A signal breaks the pause (poll does not restart).
      checkInterrupt();
      ::poll(nullptr, 0, static_cast<int>(left.count()));
      continue;
    }
    // In the terminal a pause sleeps on the signals' wake-up pipe: an interrupt ends it at once,
    // a resize redraws.
    TerminalSignals& signals = terminal_->session.signals();
    pollfd wake{signals.wakeFd(), POLLIN, 0};
    if (::poll(&wake, 1, static_cast<int>(left.count())) <= 0) continue;
    signals.drainWake();
    checkInterrupt();
    terminal_->display.present();
  }
}

void ScreenHost::ring() {
  if (terminal_) terminal_->display.ring();
}

void ScreenHost::beforeStart() {
  if (window_) {
    present();
    // Presenting may have lost the windows and taken the terminal, which then has to be given back
    // too.
    if (window_) return;
  }
  terminal_->session.giveBack();
}

bool ScreenHost::soundInWindow(std::span<const Tone> tones) {
  if (!window_) return false;
  try {
    window_->sound(tones);
    return true;
  } catch (const monitor::MonitorLost& e) {
    // The terminal is taken at once, but the tones are not played there; false leaves them to the
    // caller.
    fallBack(e.what());
    return false;
  }
}

std::optional<std::string> ScreenHost::poll() {
  if (windowKeys_) {
    try {
      return windowKeys_->poll();
    } catch (const monitor::MonitorLost& e) {
      fallBack(e.what());
    }
  }
  return terminal_->keyboard.poll();
}

std::optional<std::string> ScreenHost::waitWith(InputLine& line, std::optional<std::chrono::milliseconds> timeout) {
  if (windowKeys_) {
    try {
      return windowKeys_->waitWith(line, timeout);
    } catch (const monitor::MonitorLost& e) {
      fallBack(e.what());
    }
  }
  return terminal_->keyboard.waitWith(line, timeout);
}

std::optional<std::string> ScreenHost::wait(std::optional<std::chrono::milliseconds> timeout) {
  const auto started = std::chrono::steady_clock::now();
  if (windowKeys_) {
    try {
      return windowKeys_->wait(timeout);
    } catch (const monitor::MonitorLost& e) {
      fallBack(e.what());
    }
  }
  if (timeout) {
    // Time already spent waiting on the windows is taken off: of 500 ms with 300 gone, the
    // terminal gets 200. The lower bound of 0 keeps an overrun from becoming a negative timeout.
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    return terminal_->keyboard.wait(std::max(*timeout - spent, std::chrono::milliseconds(0)));
  }
  return terminal_->keyboard.wait(std::nullopt);
}

void ScreenHost::flush() {
  if (windowKeys_) {
    try {
      windowKeys_->flush();
      return;
    } catch (const monitor::MonitorLost& e) {
      fallBack(e.what());
    }
  }
  terminal_->keyboard.flush();
}

std::optional<std::string> ScreenHost::takeTypedAhead() {
  if (windowKeys_) return poll();
  return terminal_->keyboard.takeTypedAhead();
}

}  // namespace ks
