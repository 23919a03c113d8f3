// How long the lesson compiler takes over a lesson of many frames: compiling its source (every
// scenario test does this at least once) and dumping the files back to source; and the Author's
// reading of a hand-written source and its writing back (the key wait of the Author writes the
// source of a changed lesson before every key, to see whether the autosave is behind).
#include "instructor/author/author_lesson.h"
#include "lesson/lesson_compiler.h"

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

void openInAuthor(benchmark::State& state) {
  const std::string source = lessonSource(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ks::lessonFromSource(source));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(openInAuthor)->Arg(10)->Arg(120)->Unit(benchmark::kMicrosecond);

void authorSourceOf(benchmark::State& state) {
  ks::AuthorLesson lesson = ks::lessonFromSource(lessonSource(static_cast<int>(state.range(0))));
  lesson.frames[0].setLine(1, "changed");  // one line written anew, the rest as it stood
  for (auto _ : state) benchmark::DoNotOptimize(ks::sourceOf(lesson));
}
BENCHMARK(authorSourceOf)->Arg(10)->Arg(120)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
