// How long the student waits between frames in the frame cycle: Enter at a text frame's continue
// prompt to the next frame on the screen (read ahead, so no disk wait), a typed goto on a
// question frame to the labelled frame, and a page back through the history.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/presenter_bench_lesson.h"
#include "presenter/core/presenter.h"

namespace {

constexpr int FRAMES = 100;

std::string lessonSource() {
  std::string source;
  for (int frame = 0; frame < FRAMES; ++frame) {
    source += "label f" + std::to_string(frame) + "\n";
    source += frame % 2 == 0 ? "frame text\n" : "frame question\n";
    for (int line = 1; line <= (frame % 2 == 0 ? 23 : 14); ++line)
      source += std::to_string(line) + "|Frame " + std::to_string(frame) + ", line " + std::to_string(line) +
                ": text that fills most of a screen row, as lessons do.\n";
    source += frame + 1 < FRAMES ? "gen\n" : "eof\n";
  }
  return source;
}

// The run must end on `lastFrame`, or the keys did not do what the benchmark says.
void runOn(benchmark::State& state, const std::string& keys, int moves, int lastFrame, std::string_view label) {
  ks::bench::PresenterBenchLesson lesson(lessonSource(), "CYCLE");
  for (auto _ : state) {
    lesson.machine.keys(keys);
    try {
      ks::runPresenter(lesson.machine.pc());
    } catch (const ks::ScriptExhausted&) {
    }
  }
  if (lesson.machine.rowTrimmed(1).find("Frame " + std::to_string(lastFrame) + ",") == std::string::npos)
    state.SkipWithError("the keys did not end on the frame expected");
  state.SetItemsProcessed(state.iterations() * moves);
  state.SetLabel(std::string(label));
}

// Text frame, Enter; question frame, an answer and Enter at its prompt: 40 frames in all.
void nextFrame(benchmark::State& state) {
  std::string keys;
  for (int frame = 0; frame < 40; frame += 2) keys += "{Enter}x{Enter}{Enter}";
  runOn(state, keys, 40, 40, "items: frames gone on to");
}
BENCHMARK(nextFrame)->Unit(benchmark::kMicrosecond);

// From the first question, goto a labelled frame further on, and from there back again.
void typedGoto(benchmark::State& state) {
  std::string keys = "{Enter}";
  for (int jump = 0; jump < 20; ++jump) keys += jump % 2 == 0 ? "goto f91{Enter}" : "goto f1{Enter}";
  runOn(state, keys, 20, 1, "items: jumps");
}
BENCHMARK(typedGoto)->Unit(benchmark::kMicrosecond);

// Forty frames seen, then paged back through one at a time.
void pageBack(benchmark::State& state) {
  std::string keys;
  for (int frame = 0; frame < 40; frame += 2) keys += "{Enter}x{Enter}{Enter}";
  for (int page = 0; page < 39; ++page) keys += "{PgUp}";
  runOn(state, keys, 79, 1, "items: frames shown, half of them by PgUp");
}
BENCHMARK(pageBack)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
