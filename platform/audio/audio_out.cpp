/*
 * Turns the configured audio kind into one output object that the caller then owns; only the WAV
 * output uses wavStart, and None leaves the switch for the silent output.
 */
#include "platform/audio/audio_out.h"

#include "platform/audio/sdl_audio_out.h"
#include "platform/audio/silent_audio_out.h"

namespace ks {

std::unique_ptr<AudioOut> makeAudioOut(const MachineConfig& config, std::function<void()> bell, WavStart wavStart) {
  switch (config.audio) {
    case AudioKind::Sdl: return std::make_unique<SdlAudioOut>(std::move(bell));
    case AudioKind::Wav: return std::make_unique<WavAudioOut>(config.wavPath, std::move(bell), wavStart);
    case AudioKind::None: break;
  }
  return std::make_unique<SilentAudioOut>(std::move(bell));
}

}  // namespace ks
