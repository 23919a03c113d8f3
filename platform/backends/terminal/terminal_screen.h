#pragma once
// The terminal as a program's display: the session (raw keys, the alternate screen, the signals),
// what is drawn on it and the keys read from it, with the second terminal when machine.conf
// names one.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/backends/terminal/terminal_display.h"
#include "platform/backends/terminal/terminal_keyboard.h"
#include "platform/backends/terminal/terminal_session.h"
#include "platform/console/console.h"
#include "platform/display.h"
#include "platform/machine/machine_config.h"

namespace ks {

class TerminalScreen : public Display {
 public:
  // Takes the terminal; throws std::runtime_error when there is none.
  TerminalScreen(const Console& console, const MachineConfig& config);

  TerminalSession& session() { return session_; }

  void present() override;
  // Sleeps on the signals' wake-up pipe: an interrupt ends the pause at once, a resize redraws.
  void pause(std::chrono::milliseconds duration) override;
  void ring() override { display_.ring(); }
  void beforeStart() override { session_.giveBack(); }
  int interruptSignal() const override;

 private:
  Keyboard& keys() override { return keyboard_; }
  void checkInterrupt();

  TerminalSession session_;
  TerminalDisplay display_;
  TerminalKeyboard keyboard_;
};

}  // namespace ks
