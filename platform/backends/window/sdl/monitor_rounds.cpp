/*
 * Runs one turn of the windows' event loop: typed keys go out through the server, then its inbox
 * is applied in order, then the windows are drawn once. A closed window ends the turn before the
 * inbox is taken. The wake-up pushes an SDL event of its own type, which handle() ignores, merely
 * to end the wait.
 */
#include "platform/backends/window/sdl/monitor_rounds.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace ks::monitor {

std::function<void()> sdlWakeUp() {
  const Uint32 wake = SDL_RegisterEvents(1);
  return [wake] {
    SDL_Event event{};
    event.type = wake;
    SDL_PushEvent(&event);
  };
}

RoundEnd MonitorRounds::round(std::chrono::milliseconds longest) {
  // A negative limit becomes 0, and a blink due in 120 ms cuts a limit of 500 to 120.
  std::uint64_t wait = static_cast<std::uint64_t>(std::max<std::int64_t>(longest.count(), 0));
  if (const auto blink = windows_.untilBlink(SDL_GetTicks64())) wait = std::min(wait, *blink);
  SDL_Event event;
  bool closed = false;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(wait))) {
    do {
      const WindowInput input = windows_.handle(event);
      for (const std::string& key : input.keys) server_.send(KeyPress{key});
      closed = closed || input.closed;
    } while (SDL_PollEvent(&event));
  }
  if (closed) {
    server_.send(Closed{});
    return RoundEnd::WindowClosed;
  }
  for (Message& message : server_.take()) {
    if (const auto* hello = std::get_if<Hello>(&message)) {
      try {
        windows_.fit(hello->displays, hello->phosphor);
      } catch (const std::exception&) {
        return RoundEnd::NoWindows;
      }
    } else if (const auto* tones = std::get_if<ToneList>(&message)) {
      speaker_.play(tones->tones, {});
    } else {
      windows_.update(message);
    }
  }
  windows_.draw(SDL_GetTicks64());
  return RoundEnd::GoOn;
}

}  // namespace ks::monitor
