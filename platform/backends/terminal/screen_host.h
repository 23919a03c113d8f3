#pragma once
// The screen a program runs on: the monitor process's windows when machine.conf asks for them
// and the monitor can be had, otherwise the terminal. When the windows go away while the
// program runs (the monitor crashed, its socket closed, its window was closed), the program
// goes on in the terminal it was started from, or ends with MonitorGone when it has none.
#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/backends/terminal/terminal_display.h"
#include "platform/backends/terminal/terminal_keyboard.h"
#include "platform/backends/terminal/terminal_session.h"
#include "platform/backends/window/window_screen.h"
#include "platform/console/console.h"
#include "platform/keyboard.h"
#include "platform/machine/machine_config.h"
#include "platform/speaker.h"

namespace ks {

class MonitorGone : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScreenHost : public Keyboard {
 public:
  // Takes the terminal unless the windows can be had; a monitor that cannot be had is reported
  // on stderr before the terminal is taken. Throws std::runtime_error when there is neither.
  ScreenHost(const Console& console, const MachineConfig& config);
  ~ScreenHost() override;

  bool inWindow() const { return window_ != nullptr; }
  // The terminal's session, when the program is in the terminal.
  TerminalSession* session();
  // The signal that asked the program to end (SIGINT, SIGTERM, SIGHUP), in the terminal or in
  // the windows, or 0.
  int interruptSignal() const;

  void present();
  void presentIfChanged();
  // A pause: in the terminal it wakes for a signal or a resize.
  void sleep(std::chrono::milliseconds duration);
  void ring();
  // Just before another program replaces this one: the windows get the last picture, the
  // terminal is given back.
  void beforeStart();
  // The tones for the monitor's speaker; false when the program is no longer in the windows.
  bool soundInWindow(std::span<const Tone> tones);

  std::optional<std::string> poll() override;
  std::optional<std::string> wait(std::optional<std::chrono::milliseconds> timeout) override;
  // In the terminal it sleeps on the keys and the line together.
  std::optional<std::string> waitWith(InputLine& line, std::optional<std::chrono::milliseconds> timeout) override;
  void flush() override;
  std::optional<std::string> takeTypedAhead() override;

 private:
  struct TerminalParts;
  struct WindowSignals;
  void takeTerminal();
  void fallBack(const std::string& why);
  void checkInterrupt();

  const Console& console_;
  const MachineConfig& config_;
  std::unique_ptr<WindowScreen> window_;
  std::unique_ptr<WindowKeyboard> windowKeys_;
  std::unique_ptr<WindowSignals> windowSignals_;
  std::unique_ptr<TerminalParts> terminal_;
};

}  // namespace ks
