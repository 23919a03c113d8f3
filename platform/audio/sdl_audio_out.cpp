#include "platform/audio/sdl_audio_out.h"

#include <vector>

#include "platform/audio/square_wave.h"

#ifdef KS_HAVE_SDL2
#include <SDL.h>
#include <dlfcn.h>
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

// SDL is not linked into the programs: a program in a terminal that never sounds a note never
// loads it and the fifty libraries under it. The library is opened at the first tone.
struct SdlAudioLibrary {
  void* handle = nullptr;
  decltype(&::SDL_SetHint) setHint = nullptr;
  decltype(&::SDL_InitSubSystem) initSubSystem = nullptr;
  decltype(&::SDL_QuitSubSystem) quitSubSystem = nullptr;
  decltype(&::SDL_OpenAudioDevice) openAudioDevice = nullptr;
  decltype(&::SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
  decltype(&::SDL_QueueAudio) queueAudio = nullptr;
  decltype(&::SDL_CloseAudioDevice) closeAudioDevice = nullptr;

  bool load() {
    handle = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return false;
    return find(setHint, "SDL_SetHint") && find(initSubSystem, "SDL_InitSubSystem") &&
           find(quitSubSystem, "SDL_QuitSubSystem") && find(openAudioDevice, "SDL_OpenAudioDevice") &&
           find(pauseAudioDevice, "SDL_PauseAudioDevice") && find(queueAudio, "SDL_QueueAudio") &&
           find(closeAudioDevice, "SDL_CloseAudioDevice");
  }
  template <typename Function>
  bool find(Function& function, const char* name) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
  }
};

namespace {

// One library for the program: it stays loaded to the end, as SDL expects.
SdlAudioLibrary* sdlAudioLibrary() {
  static SdlAudioLibrary library;
  static const bool loaded = library.load();
  return loaded ? &library : nullptr;
}

}  // namespace

bool SdlAudioOut::open() const {
  if (tried_) return device_ != 0;
  tried_ = true;
  const QuietStderr quiet;
  sdl_ = sdlAudioLibrary();
  if (sdl_ == nullptr) return false;
  // The terminal keeps its own signal handlers (they give the terminal back).
  sdl_->setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (sdl_->initSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = AUDIO_SAMPLE_RATE;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  SDL_AudioSpec got{};
  const SDL_AudioDeviceID device =
      sdl_->openAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    sdl_->quitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  device_ = device;
  sampleRate_ = got.freq;
  sdl_->pauseAudioDevice(device_, 0);
  return true;
}

SdlAudioOut::~SdlAudioOut() {
  if (device_ == 0) return;
  sdl_->closeAudioDevice(device_);
  sdl_->quitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOut::hasDevice() const { return open(); }

// The device plays its queue in order, so a string queued while another sounds follows it, as
// the speaker's timing expects; the start time is not needed.
void SdlAudioOut::play(std::span<const Tone> tones, std::chrono::milliseconds) {
  if (!open()) return;
  std::vector<std::int16_t> samples;
  appendSquareWave(samples, tones, sampleRate_);
  if (samples.empty()) return;
  sdl_->queueAudio(device_, samples.data(), static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t)));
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
