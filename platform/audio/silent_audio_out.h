#pragma once
// A machine without audio: music is silent (the speaker still gives it its time) and the beep
// is whatever bell the display has.
#include <functional>

#include "platform/speaker.h"

namespace ks {

class SilentAudioOut : public AudioOut {
 public:
  explicit SilentAudioOut(std::function<void()> bell = {}) : bell_(std::move(bell)) {}
  void play(std::span<const Tone>, std::chrono::milliseconds) override {}
  void bell() override {
    if (bell_) bell_();
  }
  bool hasDevice() const override { return false; }

 private:
  std::function<void()> bell_;
};

}  // namespace ks
