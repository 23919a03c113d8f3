// How long the console model takes for what programs do most: writing screens of text (with
// scrolling) and parsing a tune.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/console/console.h"
#include "platform/speaker.h"

namespace {

void BM_PrintScreenOfLines(benchmark::State& state) {
  ks::Console console;
  console.setKeyLine(false);
  const std::string line(78, 'x');
  for (auto _ : state) {
    console.clearScreen();
    for (int row = 1; row <= 24; ++row) console.print(line, ks::LineEnd::NewLine);
    benchmark::DoNotOptimize(console.charAt(24, 1));
  }
  state.SetItemsProcessed(state.iterations() * 24);
}
BENCHMARK(BM_PrintScreenOfLines);

void BM_ScrollOneLine(benchmark::State& state) {
  ks::Console console;
  console.locate(24, 1);
  for (auto _ : state) {
    console.print("a line that scrolls the screen", ks::LineEnd::NewLine);
    benchmark::DoNotOptimize(console.charAt(23, 1));
  }
}
BENCHMARK(BM_ScrollOneLine);

void BM_ParseTune(benchmark::State& state) {
  for (auto _ : state) {
    ks::MusicState music;
    benchmark::DoNotOptimize(ks::parseMusic("mbo4c8p64o3g16p64g16p64a8p64g16", music));
  }
}
BENCHMARK(BM_ParseTune);

}  // namespace

BENCHMARK_MAIN();
