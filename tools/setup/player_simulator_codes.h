#pragma once
// The video-disc codes of a new machine's ks.vid, chosen for the player simulator: model 1
// sends the digits "0" to "9" and then the letters "A" to "R" for codes 11 to 28, so that a log
// of the line reads as text; model 2 sends the same codes with the top bit set.
#include "shared/video_disc_table.h"

namespace ks::setup {

constexpr VideoDiscTable playerSimulatorCodes() {
  VideoDiscTable table;
  for (int code = 1; code <= VIDEO_DISC_COLUMNS; ++code) {
    int model1 = code <= 10 ? '0' + code - 1 : 'A' + code - 11;
    table.entries[0][code - 1] = model1;
    table.entries[1][code - 1] = model1 + 128;
  }
  return table;
}

constexpr VideoDiscTable PLAYER_SIMULATOR_CODES = playerSimulatorCodes();

}  // namespace ks::setup
