// How long a student waits on a large lesson: from the start of the presenter to the first frame
// on the screen, and for a frame after a jump to a label. The lesson is 4 MB: 32,000 records of
// 128 bytes in 1,280 text frames, 130 of them labelled.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/presenter_bench_lesson.h"
#include "presenter/core/presenter.h"
#include "presenter/core/start_up.h"

namespace {

ks::bench::PresenterBenchLesson& bigLesson() {
  static ks::bench::PresenterBenchLesson lesson(ks::bench::bigLessonSource(), "BIG");
  return lesson;
}

void startUpToFirstFrame(benchmark::State& state) {
  ks::HeadlessPc& machine = bigLesson().machine;
  for (auto _ : state) {
    try {
      ks::runPresenter(machine.pc());
    } catch (const ks::ScriptExhausted&) {
      // the first frame is on the screen, waiting at the continue prompt
    }
  }
  if (machine.rowTrimmed(1).find("Frame 0, line 1") == std::string::npos) state.SkipWithError("no first frame");
  state.SetLabel("4 MB lesson, 130 labels");
}
BENCHMARK(startUpToFirstFrame)->Unit(benchmark::kMicrosecond);

// The reads this process has made (read, pread...), as the operating system counts them.
long readCalls() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long value = 0;
  while (io >> key >> value)
    if (key == "syscr:") return value;
  return 0;
}

void frameLoadAfterJump(benchmark::State& state) {
  ks::Presenter p(bigLesson().machine.pc());
  ks::startUp(p);
  int label = 0;
  const long counted = readCalls();
  const long counting = readCalls() - counted;  // the reads of counting itself
  const long readsBefore = readCalls();
  for (auto _ : state) {
    const ks::LabelEntry& target = p.index.labelTable[static_cast<std::size_t>(label)];
    label = (label + 37) % ks::bench::BIG_LESSON_LABELS;
    p.loader.recordPointer = target.recordNumber - 1;
    p.loader.loadSlot = 1;
    p.loader.endReached = false;
    ks::loadFrame(p);
    benchmark::DoNotOptimize(p.loader.slot(1).frameLines.data());
  }
  const long reads = readCalls() - readsBefore - counting;
  if (p.index.labelTable.size() != ks::bench::BIG_LESSON_LABELS) state.SkipWithError("labels missing");
  state.counters["reads_per_load"] = static_cast<double>(reads) / static_cast<double>(state.iterations());
  state.SetLabel("25 records a frame");
}
BENCHMARK(frameLoadAfterJump)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
