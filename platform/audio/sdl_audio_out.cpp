#include "platform/audio/sdl_audio_out.h"

#include <vector>

#include "platform/audio/square_wave.h"

#ifdef KS_HAVE_SDL2
#include <SDL.h>
#endif

namespace ks {

#ifdef KS_HAVE_SDL2

bool SdlAudioOut::open() const {
  if (tried_) return device_ != 0;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = AUDIO_SAMPLE_RATE;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  SDL_AudioSpec got{};
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  device_ = device;
  sampleRate_ = got.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

SdlAudioOut::~SdlAudioOut() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOut::hasDevice() const { return open(); }

// The device plays its queue in order, so a string queued while another sounds follows it, as
// the speaker's timing expects; the start time is not needed.
void SdlAudioOut::play(std::span<const Tone> tones, std::chrono::milliseconds) {
  if (!open()) return;
  std::vector<std::int16_t> samples;
  appendSquareWave(samples, tones, sampleRate_);
  if (samples.empty()) return;
  SDL_QueueAudio(device_, samples.data(), static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t)));
}

#else

bool SdlAudioOut::open() const {
  tried_ = true;
  return false;
}

SdlAudioOut::~SdlAudioOut() = default;

bool SdlAudioOut::hasDevice() const { return false; }

void SdlAudioOut::play(std::span<const Tone>, std::chrono::milliseconds) {}

#endif

}  // namespace ks
