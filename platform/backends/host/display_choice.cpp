/*
 * Makes the display the configuration names and wraps it in a ChosenDisplay, so callers keep one
 * object while the display behind it may change. DisplayUnavailable during opening leads to the
 * terminal at once. DisplayLost during a call makes fallBack() put a terminal in place; onShown()
 * then repeats the call there, while sound() returns false and leaves the tones to its caller.
 */
#include "platform/backends/host/display_choice.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/backends/terminal/terminal_screen.h"
#include "platform/backends/window/desktop_windows.h"
#include "platform/escape_controls.h"

namespace ks {
namespace {

std::unique_ptr<Display> terminalOf(const Console& console, const MachineConfig& config) {
  return std::make_unique<TerminalScreen>(console, config);
}

// The displays machine.conf's `screen` can name, and how each is made.
using DisplayMaker = std::unique_ptr<Display> (*)(const Console&, const MachineConfig&);
struct DisplayKind {
  ScreenKind screen;
  DisplayMaker make;
};
// A screen kind without a row here gets the terminal from openDisplay.
constexpr DisplayKind DISPLAY_KINDS[] = {
    {ScreenKind::Terminal, terminalOf},
    {ScreenKind::Window,
     [](const Console& console, const MachineConfig& config) -> std::unique_ptr<Display> {
       return std::make_unique<DesktopWindows>(console, config);
     }},
};

// The display in use, and the terminal in its place once it is lost. Every call is passed on;
// one that finds the display gone is made again on the terminal.
class ChosenDisplay : public Display {
 public:
  ChosenDisplay(const Console& console, const MachineConfig& config, std::unique_ptr<Display> first)
      : console_(console), config_(config), shown_(std::move(first)) {}

  void present() override {
    onShown([&](Display& d) { d.present(); });
  }
  void pause(std::chrono::milliseconds duration) override { shown_->pause(duration); }
  void ring() override { shown_->ring(); }
  bool hasSpeaker() const override { return shown_->hasSpeaker(); }
  bool sound(std::span<const Tone> tones) override {
    if (!shown_->hasSpeaker()) return false;
    try {
      return shown_->sound(tones);
    } catch (const DisplayLost& lost) {
      // The tones are not repeated on the terminal: false tells the caller to play them itself, as
      // DisplayAudioOut does with its own output.
      fallBack(lost.what());
      return false;
    }
  }
  void beforeStart() override {
    onShown([&](Display& d) { d.beforeStart(); });
  }
  int interruptSignal() const override { return shown_->interruptSignal(); }

  std::optional<std::string> poll() override {
    return onShown([&](Display& d) { return d.poll(); });
  }
  std::optional<std::string> wait(std::optional<std::chrono::milliseconds> timeout) override {
    // The terminal waits only what is left of the time the lost display waited.
    const auto started = std::chrono::steady_clock::now();
    return onShown([&](Display& d) {
      if (!timeout) return d.wait(std::nullopt);
      // Worked out inside the call because onShown may run it twice: with a timeout of 500 ms and
      // a display lost after 200, the second run waits 300. A loss after 600 gives 0, not a
      // negative wait.
      const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
      return d.wait(std::max(*timeout - spent, std::chrono::milliseconds(0)));
    });
  }
  std::optional<std::string> waitWith(InputLine& line, std::optional<std::chrono::milliseconds> timeout) override {
    return onShown([&](Display& d) { return d.waitWith(line, timeout); });
  }
  void flush() override {
    onShown([&](Display& d) { d.flush(); });
  }
  std::optional<std::string> takeTypedAhead() override {
    return onShown([&](Display& d) { return d.takeTypedAhead(); });
  }

 private:
  Keyboard& keys() override { return *shown_; }

  template <typename Call>
  std::invoke_result_t<Call, Display&> onShown(Call call) {
    try {
      return call(*shown_);
    } catch (const DisplayLost& lost) {
      fallBack(lost.what());
    }
    // shown_ is read again, as fallBack has replaced the object. This stands outside the try, so a
    // DisplayLost from the terminal goes to the caller rather than starting another change.
    return call(*shown_);
  }

  void fallBack(const std::string& why) {
    // The lost display is destroyed before the terminal is made, so the two never exist together.
    // If making the terminal fails, shown_ stays empty and no further call may be made on this
    // object.
    shown_.reset();
    try {
      shown_ = terminalOf(console_, config_);
    } catch (const std::runtime_error&) {
      throw DisplayGone(why + ", and there is no terminal to go on in");
    }
  }

  // Kept as references for making a terminal later, so both must outlive this display.
  const Console& console_;
  const MachineConfig& config_;
  std::unique_ptr<Display> shown_;
};

}  // namespace

std::unique_ptr<Display> openDisplay(const Console& console, const MachineConfig& config) {
  const auto kind = std::ranges::find(DISPLAY_KINDS, config.screen, &DisplayKind::screen);
  const DisplayMaker make = kind != std::end(DISPLAY_KINDS) ? kind->make : terminalOf;
  std::unique_ptr<Display> first;
  try {
    // Only DisplayUnavailable is answered with the terminal; other exceptions, and a failure of
    // the second attempt below, go to the caller.
    first = make(console, config);
  } catch (const DisplayUnavailable& e) {
    std::fprintf(stderr, "%s; going on in the terminal\n", escapeControls(e.what()).c_str());
    first = terminalOf(console, config);
  }
  return std::make_unique<ChosenDisplay>(console, config, std::move(first));
}

}  // namespace ks
