#pragma once
// The player itself: where the disc stands, whether it plays, and the sound channels, moved by
// the decoded commands and by the time that passes. Frames count at 30 a second; a segment
// played to its frame stops there and the player sends the end code.
#include <chrono>
#include <string>

#include "tools/player/player_decoder.h"

namespace ks::player {

constexpr int FRAMES_A_SECOND = 30;
constexpr int LAST_FRAME = 99999;

enum class DiscState { Off, Still, Playing, Paused };

// What the disc should be doing, for a picture source that follows it (mpv).
class DiscFollower {
 public:
  virtual ~DiscFollower() = default;
  virtual void seek(int frame) = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void sound(Sound sound) = 0;
};

class DiscPlayer {
 public:
  using Clock = std::chrono::milliseconds;  // a steady time

  explicit DiscPlayer(DiscFollower* follower = nullptr) : follower_(follower) {}

  // True when the command ends a segment at once (a play to a frame already reached).
  bool apply(const PlayerCommand& command, Clock now);
  // Moves the disc on to `now`; true when the playing segment reached its frame.
  bool advance(Clock now);

  int frame() const { return static_cast<int>(position_); }
  int targetFrame() const { return target_; }
  DiscState state() const { return state_; }
  Sound sound() const { return sound_; }
  int model() const { return model_; }
  // When the segment playing reaches its frame, if nothing stops it first.
  std::optional<Clock> segmentEnd() const;

 private:
  bool reachTarget();

  DiscFollower* follower_;
  DiscState state_ = DiscState::Off;
  double position_ = 0;  // frames
  int target_ = 0;
  int segmentStart_ = 0;
  Sound sound_ = Sound::Both;
  int model_ = 0;
  Clock last_{0};
};

std::string stateName(DiscState state);
std::string soundName(Sound sound);

}  // namespace ks::player
