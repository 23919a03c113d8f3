// How long the lesson compiler takes over a lesson of many frames: compiling its source (every
// scenario test does this at least once) and dumping the files back to source.
#include "tools/lesson/lesson_compiler.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A lesson of the given number of question frames, each with a screen of text, answers,
// feedback and hints, and a label.
std::string lessonSource(int frames) {
  std::string source = "width 80\nlabel-field 14\n";
  for (int frame = 1; frame <= frames; ++frame) {
    source += "label frame" + std::to_string(frame) + "\nframe question\n";
    for (int row = 1; row <= 15; ++row) source += std::to_string(row) + "|  A line of the frame's text, ╔═╗ and é.\n";
    source += "16|paris Paris par*s\n29|Right!\n41|london\n51|No.\n97|A hint.\n105|Another.\n111|row=16 len=30\ngen\n";
  }
  return source + "eof\n";
}

void compileLesson(benchmark::State& state) {
  std::string source = lessonSource(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ks::lesson::compile(source));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(compileLesson)->Arg(10)->Arg(120)->Unit(benchmark::kMicrosecond);

void dumpLesson(benchmark::State& state) {
  ks::lesson::CompiledLesson compiled = ks::lesson::compile(lessonSource(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(ks::lesson::dump(compiled.lesson, compiled.index));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * compiled.lesson.size()));
}
BENCHMARK(dumpLesson)->Arg(10)->Arg(120)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
