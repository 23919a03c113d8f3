#pragma once
// The terminal the program runs in, held for the length of the run: raw keys, the alternate
// screen, the signals that concern it, and the second terminal when machine.conf names one. The
// destructor gives everything back as it was.
#include <string>
#include <string_view>

#include "platform/backends/terminal/picture.h"
#include "platform/backends/terminal/terminal_signals.h"
#include "platform/backends/terminal/terminal_state.h"

namespace ks {

// Opens the device of a second terminal for the display not in use; throws std::runtime_error
// naming the device and the reason when it cannot.
int openSecondTerminal(const std::string& device);

class TerminalSession {
 public:
  // The terminal on standard input and output, or /dev/tty when they are not one, and the second
  // terminal (an open descriptor the session takes over, or -1). Throws std::runtime_error
  // when there is no terminal.
  TerminalSession(int secondTerminal, bool linuxConsole);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  int inputFd() const { return state_.inputFd; }
  bool hasSecond() const { return state_.secondFd >= 0; }

  // Before another program takes the terminal, and after it could not be started after all.
  void giveBack();
  void takeBack();
  bool holding() const { return state_.taken != 0; }

  TerminalSize size() const;
  TerminalSize secondSize() const;
  void write(std::string_view bytes);
  void writeSecond(std::string_view bytes);

  TerminalSignals& signals() { return signals_; }
  const TerminalSignals& signals() const { return signals_; }

 private:
  TerminalState state_;
  bool ownsInput_ = false;
  TerminalSignals signals_;
};

}  // namespace ks
