#pragma once
// The signals that concern a program holding the terminal. Ctrl-C (and a line break), SIGTERM and
// SIGHUP ask the program to end as an interrupted program ends, at its next wait; a program that
// has not ended by the third Ctrl-C or the second SIGTERM or SIGHUP is ended at once. Ctrl-Z gives the terminal back and stops; on continuing the
// terminal is taken again and the screen redrawn, as after a resize. A crash, an abort or a
// SIGQUIT gives the terminal back before the process dies, and so does std::exit.
#include <signal.h>

#include "platform/backends/terminal/terminal_state.h"

namespace ks {

class TerminalSignals {
 public:
  // One at a time: the handlers reach the terminal through this object.
  explicit TerminalSignals(TerminalState& state);
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // Readable whenever a signal has arrived, so a wait in poll() wakes at once.
  int wakeFd() const { return wakeRead_; }
  void drainWake();

  // The signal that asked the program to end (SIGINT, SIGTERM, SIGHUP), or 0.
  int interruptSignal() const { return interrupt_; }
  void interruptBy(int signal);
  // True once after a resize or a return from suspension.
  bool takeRedraw();

  // Holds the signals back while bytes go to the terminal, so a suspension never cuts an
  // escape sequence in two.
  class Hold {
   public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    sigset_t previous_;
  };

 private:
  friend struct SignalHandlers;

  TerminalState& state_;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  volatile sig_atomic_t interrupt_ = 0;
  volatile sig_atomic_t redraw_ = 0;
  volatile sig_atomic_t suspended_ = 0;
  volatile sig_atomic_t continues_ = 0;
  volatile sig_atomic_t interrupts_ = 0;
  struct sigaction previous_[NSIG]{};
};

}  // namespace ks
