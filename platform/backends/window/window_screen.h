#pragma once
// The console shown in the monitor process's windows: each presentation sends the monitor what
// changed since the last (an adapter's text screen, the colour adapter's graphics, the adapter in
// use and the CRT registers), the keys typed in the windows come back, and the tones go to the
// monitor's speaker. A monitor that goes away raises MonitorLost from any of these.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/backends/window/monitor_link.h"
#include "platform/console/console.h"
#include "platform/keyboard.h"
#include "platform/machine/machine_config.h"

namespace ks {

class WindowScreen {
 public:
  // Connects to the monitor (starting it when needed); throws monitor::MonitorUnavailable.
  WindowScreen(const Console& console, const MachineConfig& config);

  void present();
  // The next key, presenting first; waits up to timeoutMs (0: not at all, -1: without end).
  std::optional<std::string> key(int timeoutMs);
  void flushKeys() { link_.flushKeys(); }
  // Called when a signal breaks a wait for the monitor; it may throw to end the wait.
  void setInterruptCheck(std::function<void()> check) { link_.setInterruptCheck(std::move(check)); }
  void sound(std::span<const Tone> tones);

 private:
  void sendIfChanged(std::optional<std::string>& shown, std::string now);

  const Console& console_;
  monitor::MonitorLink link_;
  std::optional<std::string> shownMono_;
  std::optional<std::string> shownColour_;
  std::optional<std::string> shownGraphics_;
  std::optional<std::string> shownActive_;
  std::uint64_t shownGeneration_ = 0;
  bool everShown_ = false;
};

// The keyboard of the windows.
class WindowKeyboard : public Keyboard {
 public:
  explicit WindowKeyboard(WindowScreen& screen) : screen_(screen) {}
  std::optional<std::string> poll() override { return screen_.key(0); }
  std::optional<std::string> wait(std::optional<std::chrono::milliseconds> timeout) override {
    return screen_.key(timeout ? static_cast<int>(std::max<std::int64_t>(timeout->count(), 0)) : -1);
  }
  void flush() override { screen_.flushKeys(); }

 private:
  WindowScreen& screen_;
};

// The phosphor and displays of machine.conf as the monitor's hello gives them.
monitor::Hello helloFor(const MachineConfig& config);

}  // namespace ks
