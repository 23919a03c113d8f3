/*
 * Turns the console's state into encoded messages and keeps the last bytes sent of each, so that a
 * message goes out only when its bytes differ. The console's generation count is tested first and
 * spares the encoding when nothing was touched. Asking for a key presents first, so the windows
 * are current before the wait.
 */
#include "platform/backends/window/window_screen.h"

#include <algorithm>

namespace ks {

monitor::Hello helloFor(const MachineConfig& config) {
  monitor::Hello hello;
  hello.displays = config.displays == Displays::Mono ? 1 : config.displays == Displays::Colour ? 2 : 3;
  hello.phosphor = static_cast<monitor::Phosphor>(config.monoPhosphor);
  return hello;
}

WindowScreen::WindowScreen(const Console& console, const MachineConfig& config)
    : console_(console), link_(config.home, helloFor(config)) {}

void WindowScreen::sendIfChanged(std::optional<std::string>& shown, std::string now) {
  if (shown && *shown == now) return;
  link_.sendBytes(now);
  // Stored only after the send returns, so bytes whose send threw still count as unsent.
  shown = std::move(now);
}

// The screens are compared as the messages they make: a few kilobytes, far cheaper than the
// socket and the window that a needless message would cost.
void WindowScreen::present() {
  // A new console has generation 0, equal to shownGeneration_; everShown_ lets its first screen
  // through.
  if (everShown_ && console_.generation() == shownGeneration_) return;
  sendIfChanged(shownMono_, monitor::encode(monitor::screenStateOf(console_.screen(Adapter::Mono), Adapter::Mono)));
  sendIfChanged(shownColour_,
                monitor::encode(monitor::screenStateOf(console_.screen(Adapter::Colour), Adapter::Colour)));
  sendIfChanged(shownGraphics_, monitor::encode(monitor::graphicsStateOf(console_.graphics())));
  sendIfChanged(shownActive_, monitor::encode(monitor::ActiveState{console_.activeAdapter(), console_.crtRegisters()}));
  shownGeneration_ = console_.generation();
  everShown_ = true;
}

std::optional<std::string> WindowScreen::key(int timeoutMs) {
  present();
  return link_.nextKey(timeoutMs);
}

void WindowScreen::sound(std::span<const Tone> tones) {
  // 5000 tones go as 4096 and then 904; an empty span sends nothing.
  for (std::size_t at = 0; at < tones.size(); at += monitor::MAX_TONES) {
    const auto piece = tones.subspan(at, std::min(monitor::MAX_TONES, tones.size() - at));
    link_.send(monitor::ToneList{{piece.begin(), piece.end()}});
  }
}

}  // namespace ks
