#include "platform/backends/window/desktop_windows.h"

#include <poll.h>
#include <signal.h>

#include <iterator>
#include <stdexcept>

#include "platform/escape_controls.h"
#include "platform/program_end.h"

namespace ks {
namespace {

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

WindowScreen connected(const Console& console, const MachineConfig& config) {
  try {
    return WindowScreen(console, config);
  } catch (const monitor::NoDesktop& e) {
    throw std::runtime_error(escapeControls(e.what()) +
                             ".\nStart the program from a desktop, or show the displays in the terminal (screen = terminal).");
  }
}

}  // namespace

struct DesktopWindows::EndSignals {
  struct sigaction previous[std::size(WINDOW_END_SIGNALS)]{};
  EndSignals() {
    windowInterrupt = 0;
    struct sigaction action {};
    action.sa_handler = onWindowInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a wait is broken, and looks at the flag
    for (std::size_t i = 0; i < std::size(WINDOW_END_SIGNALS); ++i) ::sigaction(WINDOW_END_SIGNALS[i], &action, &previous[i]);
  }
  ~EndSignals() {
    for (std::size_t i = 0; i < std::size(WINDOW_END_SIGNALS); ++i) ::sigaction(WINDOW_END_SIGNALS[i], &previous[i], nullptr);
  }
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;
};

DesktopWindows::DesktopWindows(const Console& console, const MachineConfig& config)
    : screen_(connected(console, config)), keys_(screen_) {
  signals_ = std::make_unique<EndSignals>();
  screen_.setInterruptCheck([this] { checkInterrupt(); });
}

DesktopWindows::~DesktopWindows() = default;

int DesktopWindows::interruptSignal() const { return signals_ ? windowInterrupt : 0; }

void DesktopWindows::checkInterrupt() {
  if (interruptSignal() != 0) throw ProgramInterrupted{};
}

void DesktopWindows::present() {
  checkInterrupt();
  screen_.present();
}

void DesktopWindows::pause(std::chrono::milliseconds duration) {
  const auto deadline = std::chrono::steady_clock::now() + duration;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    checkInterrupt();
    ::poll(nullptr, 0, static_cast<int>(left.count()));
  }
}

bool DesktopWindows::sound(std::span<const Tone> tones) {
  screen_.sound(tones);
  return true;
}

}  // namespace ks
