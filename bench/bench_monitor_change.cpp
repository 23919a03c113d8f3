// The monitor process's speed: a full-screen change from a program's send on the socket to the
// window showing it (decoded on the server's thread, drawn, uploaded and presented), for each
// display. Runs in the desktop of DISPLAY when there is one, otherwise in SDL's offscreen driver.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/backends/window/monitor_link.h"
#include "platform/backends/window/sdl/monitor_rounds.h"
#include "platform/backends/window/sdl/monitor_windows.h"

namespace ks::monitor {
namespace {

ScreenState fullScreen(Adapter adapter, std::uint8_t fill) {
  ScreenState s;
  s.adapter = adapter;
  for (std::size_t i = 0; i < s.cells.size(); ++i) s.cells[i] = {static_cast<std::uint8_t>(fill + i % 64), 0x07};
  return s;
}

void FullScreenChangeReachesTheWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  char folder[] = "/tmp/ks-bench-XXXXXX";
  const std::filesystem::path home = ::mkdtemp(folder);
  {
    MonitorWindows windows;
    windows.fit(3, Phosphor::Green);
    MonitorServer server(home, sdlWakeUp());
    MonitorLink link(home, Hello{});
    const Adapter adapter = state.range(0) == 1 ? Adapter::Mono : Adapter::Colour;
    const std::string screens[2] = {encode(fullScreen(adapter, 'A')), encode(fullScreen(adapter, 'a'))};
    int turn = 0;
    for (auto _ : state) {
      link.sendBytes(screens[turn ^= 1]);
      bool shown = false;
      while (!shown) {
        SDL_Event event;
        SDL_WaitEventTimeout(&event, 1000);
        for (Message& m : server.take()) {
          shown = shown || std::holds_alternative<ScreenState>(m);
          windows.update(m);
        }
      }
      windows.draw(0);
    }
  }
  std::filesystem::remove_all(home);
}
BENCHMARK(FullScreenChangeReachesTheWindow)->Arg(1)->Arg(2)->ArgNames({"adapter"})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace ks::monitor


namespace ks::monitor {
namespace {

// What one turn of the cursor's blink costs the monitor: the picture drawn again and shown.
void BlinkRedraw(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  MonitorWindows windows;
  windows.fit(1, Phosphor::Green);
  ScreenState screen = fullScreen(Adapter::Mono, 'A');
  screen.cursorVisible = true;
  windows.update(screen);
  std::uint64_t at = 0;
  for (auto _ : state) {
    at += 134;
    windows.draw(at);
  }
}
BENCHMARK(BlinkRedraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace ks::monitor

BENCHMARK_MAIN();
