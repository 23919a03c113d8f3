// How long the Preparer keeps the instructor waiting: the check of a lesson of many frames, and
// the list of a drive's sources with their states (each compiled and compared with its lesson).
#include <benchmark/benchmark.h>

#include <string>

#include "lesson/lesson_preparation.h"
#include "platform/backends/headless/headless_pc.h"
#include "tests/support/temp_folder.h"

namespace {

// Question frames, each branching on to the next one's label and hinting at the first.
std::string lessonSource(int frames) {
  std::string source = "width 80\n";
  for (int frame = 1; frame <= frames; ++frame) {
    source += "label frame" + std::to_string(frame) + "\nframe question\n";
    for (int row = 1; row <= 15; ++row) source += std::to_string(row) + "|  A line of the frame's text.\n";
    source += "16|paris\n26|G:PICTURE\n27|frame" + std::to_string(frame + 1) + "\n41|london\n51|No.\n";
    source += "97|Type goto frame1 to start again.\ngen\n";
  }
  return source + "eof\n";
}

void checkLesson(benchmark::State& state) {
  ks::HeadlessPc machine;
  const std::string source = lessonSource(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ks::checkSource(source, "LESSON", machine.pc().dos, 'B'));
}
BENCHMARK(checkLesson)->Arg(10)->Arg(120)->Unit(benchmark::kMicrosecond);

void listSources(benchmark::State& state) {
  ks::HeadlessPc machine;
  const std::string source = lessonSource(120);
  for (int n = 0; n < state.range(0); ++n) {
    const std::string name = "LESSON" + std::to_string(n);
    ks::test::writeFile(machine.drive('A') / (name + ".LES"), source);
    ks::prepareSource(source, name, machine.pc().dos, 'B');
  }
  for (auto _ : state) benchmark::DoNotOptimize(ks::listLessonSources(machine.pc().dos, 'A', 'B'));
}
BENCHMARK(listSources)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
