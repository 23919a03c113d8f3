#pragma once
// The monitor process's desktop windows as a program's display: the screens go to the monitor,
// the keys typed in its windows come back and the tones play on its speaker. ks-web answers a
// classroom student's programs as this monitor, so the browser page is this display too.
#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/backends/window/window_screen.h"
#include "platform/console/console.h"
#include "platform/display.h"
#include "platform/machine/machine_config.h"

namespace ks {

class DesktopWindows : public Display {
 public:
  // Connects to the monitor, starting it when needed. Throws DisplayUnavailable (as
  // monitor::MonitorUnavailable) when it cannot be had, and std::runtime_error, with what to do,
  // when there is no desktop to show windows on: no terminal nobody asked for, no windows
  // nobody sees.
  DesktopWindows(const Console& console, const MachineConfig& config);
  ~DesktopWindows() override;

  void present() override;
  // Nothing to redraw in a pause: a signal breaks it (poll does not restart).
  void pause(std::chrono::milliseconds duration) override;
  // The monitor's speaker plays the beeps too.
  void ring() override {}
  bool hasSpeaker() const override { return true; }
  bool sound(std::span<const Tone> tones) override;
  void beforeStart() override { present(); }
  int interruptSignal() const override;

 private:
  Keyboard& keys() override { return keys_; }
  struct EndSignals;
  void checkInterrupt();

  std::unique_ptr<EndSignals> signals_;
  WindowScreen screen_;
  WindowKeyboard keys_;
};

}  // namespace ks
