#pragma once
// The monitor's work, round after round: it sleeps until something happens (a key or a window's
// event, a message from the program, the next turn of the blink), then sends the keys typed to
// the program, gives the program's screens to the windows and its tones to the speaker, and
// draws what changed.
#include <chrono>
#include <functional>

#include "platform/speaker.h"
#include "platform/backends/window/monitor_server.h"
#include "platform/backends/window/sdl/monitor_windows.h"

namespace ks::monitor {

// How a round ends: the monitor goes on, or ends because a window was closed (the program is
// told) or because the windows a program asked for cannot be opened.
enum class RoundEnd { GoOn, WindowClosed, NoWindows };

// A wake-up for the windows' event loop that may be called from any thread: what the server is
// given, so that a message ends the sleep at once.
std::function<void()> sdlWakeUp();

class MonitorRounds {
 public:
  MonitorRounds(MonitorWindows& windows, MonitorServer& server, AudioOut& speaker)
      : windows_(windows), server_(server), speaker_(speaker) {}

  // One round; the sleep lasts at most `longest`.
  RoundEnd round(std::chrono::milliseconds longest);

 private:
  MonitorWindows& windows_;
  MonitorServer& server_;
  AudioOut& speaker_;
};

}  // namespace ks::monitor
