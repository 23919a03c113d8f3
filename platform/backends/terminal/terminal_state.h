#pragma once
// What it takes to give the terminals back as they were and to take them again. Plain data and
// functions safe to call from a signal handler (only write and tcsetattr), because a crash or a
// suspension must give the terminal back from inside the handler.
#include <signal.h>
#include <termios.h>

#include <cstddef>

namespace ks {

struct TerminalState {
  int inputFd = -1;
  int outputFd = -1;
  int secondFd = -1;             // the second terminal, or -1
  termios original{};
  termios raw{};
  bool haveTermios = false;
  bool linuxConsole = false;     // takes its own cursor-shape sequence
  volatile sig_atomic_t taken = 0;  // raw mode and the alternate screen are in force
};

// Raw input for key-by-key reading, but Ctrl-C, Ctrl-Z and a line break still reach the
// program as signals; Ctrl-\ is an ordinary key, as on the PC.
termios rawModeOf(const termios& original);

// Both async-signal-safe.
void takeTerminals(TerminalState& state) noexcept;
void giveBackTerminals(TerminalState& state) noexcept;

// Writes all of it, through interruptions; a terminal that has gone away is left alone.
void writeAll(int fd, const char* bytes, std::size_t length) noexcept;

}  // namespace ks
