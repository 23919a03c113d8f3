#pragma once
// Writes the speaker's tones to a WAV file (22050 Hz, mono, 16-bit), one string after another
// without the quiet time between them. The header's sizes are right after every string, so the
// file is whole whenever the program ends, by starting another or by being killed.
//
// The recording lasts for a machine session: the programs that start each other add to the file
// one after the other, and only a program started afresh (not by the other one) begins it again.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/speaker.h"

namespace ks {

enum class WavStart {
  Afresh,    // an empty recording, whatever the file held
  Continue,  // after the samples of a recording in this format, when the file holds one
};

class WavAudioOut : public AudioOut {
 public:
  // A file that cannot be written leaves the machine without audio (the bell instead).
  explicit WavAudioOut(std::filesystem::path path, std::function<void()> bell = {}, WavStart start = WavStart::Afresh);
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
