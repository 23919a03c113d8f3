#pragma once
// The headless PC's speaker output: every tone kept with the time it starts, every bell counted.
#include <chrono>
#include <vector>

#include "platform/speaker.h"

namespace ks {

// A tone and the steady time of the virtual clock at which it starts.
struct PlayedTone {
  Tone tone;
  std::chrono::milliseconds start;
  bool operator==(const PlayedTone&) const = default;
};

class RecordingAudioOut : public AudioOut {
 public:
  void play(std::span<const Tone> tones, std::chrono::milliseconds start) override;
  void bell() override { ++bells_; }
  bool hasDevice() const override { return hasDevice_; }
  // A machine without audio: the beep rings the bell and music is silent.
  void setHasDevice(bool hasDevice) { hasDevice_ = hasDevice; }

  const std::vector<PlayedTone>& tones() const { return tones_; }
  int bells() const { return bells_; }

 private:
  std::vector<PlayedTone> tones_;
  int bells_ = 0;
  bool hasDevice_ = true;
};

}  // namespace ks
