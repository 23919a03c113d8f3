#pragma once
// The PC keyboard read from the terminal. Every wait sleeps in poll() on the terminal (and on the
// signals' wake-up pipe) and presents the screen first, so what the program drew is on the
// screen while it waits for the student.
#include <chrono>
#include <optional>
#include <string>

#include "platform/backends/terminal/key_decoder.h"
#include "platform/backends/terminal/terminal_display.h"
#include "platform/backends/terminal/terminal_session.h"
#include "platform/keyboard.h"

namespace ks {

// How long the rest of an escape sequence may take to arrive before an Esc counts as the key.
constexpr std::chrono::milliseconds ESCAPE_TIMEOUT{100};

class TerminalKeyboard : public Keyboard {
 public:
  TerminalKeyboard(TerminalSession& session, TerminalDisplay& display) : session_(session), display_(display) {}

  std::optional<std::string> poll() override;
  std::optional<std::string> wait(std::optional<std::chrono::milliseconds> timeout) override;
  void flush() override;
  // Sleeps in one poll() on the terminal and the line together.
  std::optional<std::string> waitWith(InputLine& line, std::optional<std::chrono::milliseconds> timeout) override;
  // What is already on the terminal, without waiting for a person; an Esc or the start of a
  // sequence among it is finished first (at most ESCAPE_TIMEOUT), so no half key stays behind.
  std::optional<std::string> takeTypedAhead() override;

 private:
  using SteadyTime = std::chrono::steady_clock::time_point;

  // Throws ProgramInterrupted when the program has been asked to end.
  void checkInterrupt();
  std::optional<std::string> nextKey();
  // Waits up to this long (negative: without end) for input or a signal, and decodes what came;
  // a wait with another descriptor ends when that one has input too.
  void readInput(int timeoutMs, int alsoFd = -1);
  int escapeWaitMs() const;

  TerminalSession& session_;
  TerminalDisplay& display_;
  KeyDecoder decoder_;
  SteadyTime escapeSince_{};
  SteadyTime lastEmptyPoll_{};
};

}  // namespace ks
