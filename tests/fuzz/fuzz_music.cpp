// Any text as a music string: tones of audible frequencies and sensible lengths, or 5 with the
// state left as it was.
#include <cmath>

#include "platform/error.h"
#include "platform/speaker.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

constexpr double HIGHEST_NOTE = 7903;         // O6 B
constexpr auto LONGEST_TONE = std::chrono::microseconds{3600824176};  // 65535 ticks

bool sameState(const ks::MusicState& a, const ks::MusicState& b) {
  return a.octave == b.octave && a.length == b.length && a.tempo == b.tempo && a.articulation == b.articulation &&
         a.background == b.background;
}

void requireSensible(const ks::Tone& tone) {
  ks::fuzz::require(tone.frequency == 0 || (tone.frequency > 60 && tone.frequency < HIGHEST_NOTE));
  ks::fuzz::require(tone.duration.count() > 0 && tone.duration <= LONGEST_TONE);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ks::MusicState state;
  const ks::MusicState before = state;
  try {
    for (const ks::Tone& tone : ks::parseMusic(ks::fuzz::textOf(data, size), state)) requireSensible(tone);
  } catch (const ks::SystemError& error) {
    ks::fuzz::require(error.code() == ks::ERR_ILLEGAL_FUNCTION_CALL);
    ks::fuzz::require(sameState(state, before));
  }
  return 0;
}
