/*
 * Moves a simulated disc by elapsed time and by decoded commands. The time since the last call
 * becomes frames while a segment plays, and a command is applied after the position has been
 * brought up to its moment. A segment that arrives at its frame goes still there, and a true
 * result tells the caller that the end code is due. A follower, when there is one, is told what to
 * do, but the position is kept here and is not read back from it.
 */
#include "tools/player/disc_player.h"

#include <algorithm>

namespace ks::player {

bool DiscPlayer::reachTarget() {
  position_ = target_;
  state_ = DiscState::Still;
  if (follower_) {
    follower_->pause();
    follower_->seek(target_);
  }
  return true;
}

bool DiscPlayer::advance(Clock now) {
  const Clock elapsed = now - last_;
  // The clock moves on in every state, so time spent still or paused is not counted as frames when
  // the disc plays again.
  last_ = now;
  if (state_ != DiscState::Playing) return false;
  // At 30 frames a second 33 ms is 0.99 of a frame; the position is a double so that such parts
  // add up over many short steps.
  position_ += static_cast<double>(elapsed.count()) * FRAMES_A_SECOND / 1000.0;
  if (position_ < target_) return false;
  return reachTarget();
}

std::optional<DiscPlayer::Clock> DiscPlayer::segmentEnd() const {
  if (state_ != DiscState::Playing) return std::nullopt;
  const double frames = std::max(0.0, target_ - position_);
  return last_ + Clock(static_cast<long>(frames * 1000.0 / FRAMES_A_SECOND) + 1);
}

bool DiscPlayer::apply(const PlayerCommand& command, Clock now) {
  using Kind = PlayerCommand::Kind;
  advance(now);
  // Model 0 means that the command names none, and the last known model stays.
  if (command.model != 0) model_ = command.model;
  switch (command.kind) {
    case Kind::StartUp:
      state_ = DiscState::Still;
      break;
    case Kind::Search:
      position_ = std::min(command.frame, LAST_FRAME);
      state_ = DiscState::Still;
      if (follower_) {
        follower_->pause();
        follower_->seek(frame());
      }
      break;
    case Kind::Play:
      segmentStart_ = frame();
      target_ = std::min(command.frame, LAST_FRAME);
      // A target at or behind the present frame ends the segment without playing: at frame 500, a
      // play to 400 puts the disc still at 400.
      if (target_ <= frame()) return reachTarget();
      state_ = DiscState::Playing;
      if (follower_) follower_->play();
      break;
    case Kind::Sound:
      if (command.sound == Sound::Unchanged) break;
      sound_ = command.sound;
      if (follower_) follower_->sound(sound_);
      break;
    case Kind::Pause:
      if (state_ != DiscState::Playing) break;
      state_ = DiscState::Paused;
      if (follower_) follower_->pause();
      break;
    case Kind::Resume:
      if (state_ != DiscState::Paused) break;
      state_ = DiscState::Playing;
      if (follower_) follower_->play();
      break;
    case Kind::Repeat:
      // The pause that begins a repeat has stopped the segment; it plays again from its start.
      if (state_ == DiscState::Off) break;
      // The target is left as the last play set it, so the same segment runs again.
      position_ = segmentStart_;
      state_ = DiscState::Playing;
      if (follower_) {
        follower_->seek(segmentStart_);
        follower_->play();
      }
      break;
    case Kind::EndOfString:
    case Kind::Unknown:
      break;
  }
  return false;
}

std::string stateName(DiscState state) {
  switch (state) {
    case DiscState::Off: return "WAITING FOR START-UP";
    case DiscState::Still: return "STILL";
    case DiscState::Playing: return "PLAYING";
    case DiscState::Paused: return "PAUSED";
  }
  return {};
}

std::string soundName(Sound sound) {
  switch (sound) {
    case Sound::Off: return "off";
    case Sound::Channel1: return "channel 1";
    case Sound::Channel2: return "channel 2";
    case Sound::Both: return "channels 1 and 2";
    case Sound::Unchanged: return "unchanged";
  }
  return {};
}

}  // namespace ks::player
