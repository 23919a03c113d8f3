/*
 * Plays music strings, single tones and the beep by turning each into a list of tones for the
 * audio output. All three end in the private sound(), which starts a list at now or at busyUntil_,
 * whichever is later, and moves busyUntil_ to its end. That one time stands for the whole queue.
 */
#include "platform/speaker.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/clock.h"
#include "platform/error.h"

namespace ks {
namespace {

constexpr double MIN_SOUND_FREQUENCY = 37;
constexpr double MAX_SOUND_FREQUENCY = 32767;
constexpr double MAX_SOUND_TICKS = 65535;
constexpr Tone BEEP_TONE{800, std::chrono::milliseconds{250}};

std::chrono::milliseconds lengthOf(std::span<const Tone> tones) {
  std::chrono::microseconds total{0};
  for (const Tone& tone : tones) total += tone.duration;
  // Rounded up, so a program that waits for the music never starts before it has ended.
  return std::chrono::ceil<std::chrono::milliseconds>(total);
}

}  // namespace

void Speaker::play(std::string_view music) {
  const std::vector<Tone> tones = parseMusic(music, state_);
  // background is read after the parse, which can change it.
  sound(tones, state_.background);
}

void Speaker::sound(double frequency, double ticks) {
  // The negated range also refuses NaN, which fails both comparisons.
  if (!(frequency >= MIN_SOUND_FREQUENCY && frequency <= MAX_SOUND_FREQUENCY)) {
    throw SystemError(ERR_ILLEGAL_FUNCTION_CALL, "tone frequency out of range");
  }
  if (!(ticks >= 0 && ticks <= MAX_SOUND_TICKS)) throw SystemError(ERR_ILLEGAL_FUNCTION_CALL, "tone length out of range");
  const auto duration = std::chrono::microseconds{std::llround(ticks / TICKS_PER_SECOND * 1.0e6)};
  if (duration.count() == 0) return;
  const std::array<Tone, 1> tone{Tone{frequency, duration}};
  sound(tone, state_.background);
}

void Speaker::beep() {
  if (!out_.hasDevice()) out_.bell();
  const std::array<Tone, 1> tone{BEEP_TONE};
  sound(tone, false);
}

// Music queues behind what is still sounding; in the foreground the program waits for its end.
void Speaker::sound(std::span<const Tone> tones, bool background) {
  if (tones.empty()) return;
  const std::chrono::milliseconds now = clock_.steady();
  const std::chrono::milliseconds start = std::max(now, busyUntil_);
  out_.play(tones, start);
  busyUntil_ = start + lengthOf(tones);
  // With now at 1000 and busyUntil_ at 1400, a 250 ms beep starts at 1400, ends at 1650 and sleeps
  // for 650.
  if (!background) clock_.sleep(busyUntil_ - now);
}

}  // namespace ks
