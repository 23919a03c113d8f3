#pragma once
// The audio output machine.conf asks for: SDL audio, a WAV file, or none. bell rings the
// display's bell for a beep on a machine without audio.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio/wav_audio_out.h"
#include "platform/machine/machine_config.h"
#include "platform/speaker.h"

namespace ks {

// A WAV recording lasts for one machine session: from a program started while the run-state
// byte is 0 (the machine just switched on, or the last program ended for good) to the next
// program that ends for good. A program started with the byte set was started by the other
// one, and goes on with the recording.
constexpr WavStart wavStartFor(std::uint8_t runState) {
  return runState == 0 ? WavStart::Afresh : WavStart::Continue;
}

std::unique_ptr<AudioOut> makeAudioOut(const MachineConfig& config, std::function<void()> bell, WavStart wavStart);

}  // namespace ks
