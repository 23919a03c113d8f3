// The seeds of a harness fed to it once each, without libFuzzer: `replay_NAME SEED-FOLDER...`
// (or seed files), so that the harness's checks and round trips run in every `make test` with
// the project's own compiler. A check that fails aborts, as it does under libFuzzer; the seed it
// failed on is named first on standard error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

int replay(const std::filesystem::path& seed) {
  std::ifstream in(seed, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read the seed %s\n", seed.c_str());
    return 1;
  }
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::fprintf(stderr, "%s\n", seed.c_str());
  // An empty seed is given as a pointer to nothing, as libFuzzer gives it.
  static const std::uint8_t nothing = 0;
  const auto* data = bytes.empty() ? &nothing : reinterpret_cast<const std::uint8_t*>(bytes.data());
  LLVMFuzzerTestOneInput(data, bytes.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int seeds = 0;
  int failed = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path given = argv[i];
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(given)) {
      for (const auto& entry : std::filesystem::directory_iterator(given))
        if (entry.is_regular_file()) files.push_back(entry.path());
    } else {
      files.push_back(given);
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      failed += replay(file);
      ++seeds;
    }
  }
  // The empty input too: every harness takes it.
  LLVMFuzzerTestOneInput(nullptr, 0);
  std::printf("%d seeds replayed\n", seeds);
  if (seeds == 0) {
    std::fprintf(stderr, "no seeds given\n");
    return 1;
  }
  return failed == 0 ? 0 : 1;
}
