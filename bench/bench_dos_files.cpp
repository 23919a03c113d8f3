// How long the file services take for what the programs do at every start and every lesson
// end: finding a file by its DOS name, reading the hand-over record, converting MBF numbers.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/mbf.h"
#include "shared/handover_record.h"

namespace {

struct Drive {
  std::filesystem::path folder;
  Drive() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ks-bench-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    for (int n = 0; n < 200; ++n) std::ofstream(folder / ("lesson" + std::to_string(n) + ".cbt")) << "x";
    std::ofstream(folder / "vars2", std::ios::binary)
        << "\"B:ABC     .CBT\",\"B:CLASS1\",4,1003,7,0,0,80,1,2,1,1,44,28,22,1,3\r\n\x1A";
  }
  ~Drive() { std::filesystem::remove_all(folder); }
};

void resolveAmongTwoHundredFiles(benchmark::State& state) {
  Drive drive;
  ks::Dos dos({{'B', drive.folder}}, 'B');
  for (auto _ : state) benchmark::DoNotOptimize(dos.resolve("B:LESSON99.CBT"));
}
BENCHMARK(resolveAmongTwoHundredFiles);

void listTwoHundredLessons(benchmark::State& state) {
  Drive drive;
  ks::Dos dos({{'B', drive.folder}}, 'B');
  for (auto _ : state) benchmark::DoNotOptimize(dos.list("B:*.CBT"));
}
BENCHMARK(listTwoHundredLessons);

void readHandoverFile(benchmark::State& state) {
  Drive drive;
  ks::Dos dos({{'A', drive.folder}}, 'A');
  for (auto _ : state) benchmark::DoNotOptimize(ks::readHandoverFile(dos, "vars2"));
}
BENCHMARK(readHandoverFile);

void mbfDoubleBothWays(benchmark::State& state) {
  double value = 12345;
  for (auto _ : state) {
    auto bytes = ks::toMbfDouble(value);
    benchmark::DoNotOptimize(value = ks::fromMbfDouble(bytes));
  }
}
BENCHMARK(mbfDoubleBothWays);

}  // namespace

BENCHMARK_MAIN();
