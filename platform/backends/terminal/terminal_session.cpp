/*
 * Opens the terminal's descriptors, remembers the input settings and keeps raw mode and the
 * alternate screen in force while a session lives. The constructor fills state_, then installs the
 * signal handlers on it, then takes the terminals. The handlers work on the same state_, so each
 * test of `taken`, each take or give-back and each write here happens under a Hold.
 */
#include "platform/backends/terminal/terminal_session.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <unistd.h>

namespace ks {
namespace {

TerminalSize sizeOf(int fd) {
  winsize ws{};
  // A failed query, as on the descriptor -1 of an absent second terminal, or a zero dimension
  // gives a default TerminalSize.
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return {};
  return {ws.ws_col, ws.ws_row};
}

// The state before the signal handlers exist: the constructor's first steps.
TerminalState openTerminals(int secondTerminal, bool linuxConsole, bool& ownsInput) {
  TerminalState state;
  state.linuxConsole = linuxConsole;
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
    state.inputFd = STDIN_FILENO;
    state.outputFd = STDOUT_FILENO;
  } else {
    // Reached when either standard stream is redirected; one descriptor then serves both keys and
    // screen, hence O_RDWR.
    state.inputFd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (state.inputFd < 0) {
      // The session has taken over this descriptor, and its destructor does not run when
      // construction fails.
      if (secondTerminal >= 0) ::close(secondTerminal);
      throw std::runtime_error("this program needs a terminal");
    }
    state.outputFd = state.inputFd;
    ownsInput = true;
  }
  state.secondFd = secondTerminal;
  if (::tcgetattr(state.inputFd, &state.original) == 0) {
    state.raw = rawModeOf(state.original);
    state.haveTermios = true;
  }
  return state;
}

}  // namespace

int openSecondTerminal(const std::string& device) {
  const int fd = ::open(device.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open the second terminal " + device + ": " + std::strerror(errno));
  if (!::isatty(fd)) {
    ::close(fd);
    throw std::runtime_error("the second terminal " + device + " is not a terminal");
  }
  return fd;
}

TerminalSession::TerminalSession(int secondTerminal, bool linuxConsole)
    : state_(openTerminals(secondTerminal, linuxConsole, ownsInput_)), signals_(state_) {
  // Without the Hold, a handler could run after raw mode is set but before `taken` is, and would
  // leave the terminal unrestored.
  TerminalSignals::Hold hold;
  takeTerminals(state_);
}

TerminalSession::~TerminalSession() {
  {
    TerminalSignals::Hold hold;
    if (state_.taken) giveBackTerminals(state_);
  }
  if (state_.secondFd >= 0) ::close(state_.secondFd);
  if (ownsInput_) ::close(state_.inputFd);
}

void TerminalSession::giveBack() {
  TerminalSignals::Hold hold;
  if (state_.taken) giveBackTerminals(state_);
}

void TerminalSession::takeBack() {
  TerminalSignals::Hold hold;
  if (!state_.taken) takeTerminals(state_);
}

TerminalSize TerminalSession::size() const { return sizeOf(state_.outputFd); }

TerminalSize TerminalSession::secondSize() const { return sizeOf(state_.secondFd); }

void TerminalSession::write(std::string_view bytes) {
  TerminalSignals::Hold hold;
  // While the terminal is given away the bytes are dropped. The test comes after the Hold because
  // a suspension can clear `taken`.
  if (!state_.taken) return;
  writeAll(state_.outputFd, bytes.data(), bytes.size());
}

void TerminalSession::writeSecond(std::string_view bytes) {
  TerminalSignals::Hold hold;
  if (state_.secondFd < 0 || !state_.taken) return;
  writeAll(state_.secondFd, bytes.data(), bytes.size());
}

}  // namespace ks
