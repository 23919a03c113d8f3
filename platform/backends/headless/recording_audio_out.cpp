/*
 * Records tones laid end to end from a given start, or nothing when there is no device.
 */
#include "platform/backends/headless/recording_audio_out.h"

namespace ks {

void RecordingAudioOut::play(std::span<const Tone> tones, std::chrono::milliseconds start) {
  if (!hasDevice_) return;
  // Summed in microseconds, so cutting each record to milliseconds does not add up.
  std::chrono::microseconds at = start;
  for (const Tone& tone : tones) {
    tones_.push_back({tone, std::chrono::duration_cast<std::chrono::milliseconds>(at)});
    at += tone.duration;
  }
}

}  // namespace ks
