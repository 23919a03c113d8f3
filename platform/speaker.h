#pragma once
// The PC speaker: the music language of PLAY, SOUND and BEEP, turned into timed tones that an
// audio backend sounds.
#include <chrono>
#include <span>
#include <string_view>
#include <vector>

namespace ks {

class Clock;

struct Tone {
  double frequency = 0;                  // Hz; 0 is silence
  std::chrono::microseconds duration{};
  bool operator==(const Tone&) const = default;
};

// Where the tones go: SDL audio, a WAV file, or nowhere.
class AudioOut {
 public:
  virtual ~AudioOut() = default;
  // Tones to sound one after another, starting at the steady time `start` of the clock.
  virtual void play(std::span<const Tone> tones, std::chrono::milliseconds start) = 0;
  // The beep on a machine with no audio device (the terminal's bell).
  virtual void bell() {}
  virtual bool hasDevice() const { return true; }
};

// The state the music language carries from one string to the next, as the PC did.
struct MusicState {
  int octave = 4;
  int length = 4;
  int tempo = 120;
  int articulation = 7;  // eighths of a note that sound: MN 7 (the default), ML 8, MS 6
  bool background = false;
};

// Parses a whole music string into tones; raises SystemError 5 before anything plays when the
// string is malformed. The state is updated only when the string is good.
std::vector<Tone> parseMusic(std::string_view music, MusicState& state);

class Speaker {
 public:
  Speaker(Clock& clock, AudioOut& out) : clock_(clock), out_(out) {}
  // PLAY: in the foreground it returns when the notes have played; in the background at once.
  void play(std::string_view music);
  // SOUND frequency, ticks (18.2 a second); below 37 Hz raises 5.
  void sound(double frequency, double ticks);
  // BEEP: 800 Hz for a quarter second.
  void beep();
  MusicState& state() { return state_; }

 private:
  void sound(std::span<const Tone> tones, bool background);

  Clock& clock_;
  AudioOut& out_;
  MusicState state_;
  std::chrono::milliseconds busyUntil_{0};
};

}  // namespace ks
