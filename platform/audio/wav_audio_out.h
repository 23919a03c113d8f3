#pragma once
// Writes the speaker's tones to a WAV file (22050 Hz, mono, 16-bit), one string after another
// without the quiet time between them. The file is whole after every string, so it survives a
// program that ends by starting another.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/speaker.h"

namespace ks {

class WavAudioOut : public AudioOut {
 public:
  // A file that cannot be written leaves the machine without audio (the bell instead).
  explicit WavAudioOut(std::filesystem::path path, std::function<void()> bell = {});
  void play(std::span<const Tone> tones, std::chrono::milliseconds start) override;
  void bell() override {
    if (bell_) bell_();
  }
  bool hasDevice() const override { return file_.is_open() && file_.good(); }

 private:
  void writeHeader();

  std::fstream file_;
  std::function<void()> bell_;
  std::uint32_t dataBytes_ = 0;
};

}  // namespace ks
