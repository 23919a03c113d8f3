#pragma once
// The speaker through SDL audio: a square wave queued to the sound device, which plays it while
// the program goes on (that is what background music needs). The SDL library is loaded and the
// device opened the first time a sound is wanted; without SDL or without a device the machine
// has no audio and the beep is the bell.
#include <cstdint>
#include <functional>

#include "platform/speaker.h"

namespace ks {

struct SdlAudioLibrary;

class SdlAudioOut : public AudioOut {
 public:
  explicit SdlAudioOut(std::function<void()> bell = {}) : bell_(std::move(bell)) {}
  ~SdlAudioOut() override;
  SdlAudioOut(const SdlAudioOut&) = delete;
  SdlAudioOut& operator=(const SdlAudioOut&) = delete;

  void play(std::span<const Tone> tones, std::chrono::milliseconds start) override;
  void bell() override {
    if (bell_) bell_();
  }
  bool hasDevice() const override;

 private:
  bool open() const;

  std::function<void()> bell_;
  mutable bool tried_ = false;
  mutable SdlAudioLibrary* sdl_ = nullptr;
  mutable std::uint32_t device_ = 0;  // 0: none
  mutable int sampleRate_ = 0;
};

}  // namespace ks
