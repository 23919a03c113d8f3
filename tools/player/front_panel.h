#pragma once
// The player's front panel as its terminal shows it: the frame counter, the state, the sound
// channels, where the line is, and the commands received last.
#include <deque>
#include <string>
#include <vector>

#include "tools/player/disc_player.h"

namespace ks::player {

constexpr std::size_t PANEL_LOG_LINES = 10;

struct PanelView {
  const DiscPlayer& player;
  std::string line;                // the device and the link
  std::string disc;                // "simulated" or the video file in mpv
  const std::deque<std::string>& log;
};

std::vector<std::string> panelLines(const PanelView& view);

}  // namespace ks::player
