// The processor time a program takes while it waits in a real terminal: for a key, in a pause,
// and reading the keyboard without waiting again and again. Each runs ten idle seconds or more;
// the counter core_percent is the share of one core used. Needs a terminal (the figures script
// runs it in tmux).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <exception>
#include <optional>

#include "platform/backends/terminal/terminal_display.h"
#include "platform/backends/terminal/terminal_keyboard.h"
#include "platform/backends/terminal/terminal_session.h"
#include "platform/console/console.h"
#include "platform/real_clock.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr seconds IDLE{10};

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto part = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return part(usage.ru_utime) + part(usage.ru_stime);
}

// The terminal backend as a program has it, on a screen of text.
struct TerminalPc {
  ks::Console console;
  ks::TerminalSession session{-1, false};
  ks::TerminalDisplay display{console, session, ks::ColourDepth::TrueColour, ks::CursorShapes::Decscusr};
  ks::TerminalKeyboard keyboard{session, display};
  ks::RealClock clock{[this] { display.present(); }};

  TerminalPc() {
    for (int row = 1; row <= 24; ++row) console.print("Waiting for the student to read this and press a key.");
  }
};

template <typename Idle>
void measureIdle(benchmark::State& state, Idle idle) {
  std::optional<TerminalPc> pc;
  try {
    pc.emplace();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  for (auto _ : state) {
    const double cpuBefore = cpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    idle(*pc);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
    state.counters["core_percent"] = 100.0 * (cpuSeconds() - cpuBefore) / wall.count();
  }
}

void BM_WaitForKey(benchmark::State& state) {
  measureIdle(state, [](TerminalPc& pc) { pc.keyboard.wait(IDLE); });
}
BENCHMARK(BM_WaitForKey)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void BM_ThreeSecondPauses(benchmark::State& state) {
  measureIdle(state, [](TerminalPc& pc) {
    for (int i = 0; i < 4; ++i) pc.clock.sleepSeconds(3);
  });
}
BENCHMARK(BM_ThreeSecondPauses)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// A program that reads the keyboard without waiting until a key comes.
void BM_PollAgainAndAgain(benchmark::State& state) {
  measureIdle(state, [](TerminalPc& pc) {
    const auto end = std::chrono::steady_clock::now() + IDLE;
    while (std::chrono::steady_clock::now() < end) benchmark::DoNotOptimize(pc.keyboard.poll());
  });
}
BENCHMARK(BM_PollAgainAndAgain)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
