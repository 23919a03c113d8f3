#pragma once
// Which display adapters answer and which one is in use.
#include <cstdint>

namespace ks {

constexpr int MONO_ADAPTER = 1;
constexpr int COLOUR_ADAPTER = 2;

struct DisplayAdapters {
  std::int16_t displaysInstalled = 0;  // 2 when colour memory answers, plus 1 for monochrome
  int currentAdapter = MONO_ADAPTER;
  bool colourOnlyMachine = false;      // model byte FDh: the built-in colour display is all there is
};

}  // namespace ks
