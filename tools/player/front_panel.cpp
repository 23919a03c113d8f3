/*
 * Turns the player's state into the panel's text, one string for each row, and leaves the drawing
 * to the caller. Frame numbers are padded to five digits, so frame 42 reads 00042.
 */
#include "tools/player/front_panel.h"

#include <cstdio>

namespace ks::player {

std::vector<std::string> panelLines(const PanelView& view) {
  const DiscPlayer& player = view.player;
  char frame[16];
  std::snprintf(frame, sizeof frame, "%05d", player.frame());
  std::string state = stateName(player.state());
  // A still or waiting disc has no frame to play to, so the target is shown just while a segment
  // runs or is paused.
  if (player.state() == DiscState::Playing || player.state() == DiscState::Paused) {
    char target[16];
    std::snprintf(target, sizeof target, "%05d", player.targetFrame());
    state += std::string("  to frame ") + target;
  }
  std::vector<std::string> lines{
      " ks-player  video-disc player simulator",
      "",
      " Frame   " + std::string(frame),
      " State   " + state,
      " Sound   " + soundName(player.sound()),
      " Model   " + (player.model() ? std::to_string(player.model()) : std::string("-")),
      "",
      " Line    " + view.line,
      " Disc    " + view.disc,
      "",
      " Received:",
  };
  for (const std::string& entry : view.log) lines.push_back("   " + entry);
  lines.push_back("");
  lines.push_back(" q quits");
  return lines;
}

}  // namespace ks::player
