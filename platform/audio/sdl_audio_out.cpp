#include "platform/audio/sdl_audio_out.h"

#include <vector>

#include "platform/audio/square_wave.h"

#ifdef KS_HAVE_SDL2
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ks {

#ifdef KS_HAVE_SDL2
namespace {

// The sound libraries under SDL report a missing card on stderr, which is the terminal the
// screen is drawn on: while the device is looked for, stderr goes nowhere.
class QuietStderr {
 public:
  QuietStderr() : saved_(::dup(STDERR_FILENO)) {
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ < 0 || nowhere < 0) {
      if (nowhere >= 0) ::close(nowhere);
      return;
    }
    ::dup2(nowhere, STDERR_FILENO);
    ::close(nowhere);
    quiet_ = true;
  }
  ~QuietStderr() {
    if (quiet_) ::dup2(saved_, STDERR_FILENO);
    if (saved_ >= 0) ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
  bool quiet_ = false;
};

}  // namespace

bool SdlAudioOut::open() const {
  if (tried_) return device_ != 0;
  tried_ = true;
  const QuietStderr quiet;
  // The terminal keeps its own signal handlers (they give the terminal back).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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
