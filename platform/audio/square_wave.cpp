#include "platform/audio/square_wave.h"

#include <cmath>

namespace ks {

void appendSquareWave(std::vector<std::int16_t>& samples, std::span<const Tone> tones, int sampleRate) {
  // Sample positions come from the running total of time, so many short notes do not drift.
  long long elapsed = 0;
  for (const Tone& tone : tones) {
    const long long first = elapsed * sampleRate / 1000000;
    elapsed += tone.duration.count();
    const long long last = elapsed * sampleRate / 1000000;
    const bool audible = tone.frequency > 0 && tone.frequency * 2 < sampleRate;
    for (long long i = 0; i < last - first; ++i) {
      if (!audible) {
        samples.push_back(0);
        continue;
      }
      const double cycles = static_cast<double>(i) * tone.frequency / sampleRate;
      samples.push_back(cycles - std::floor(cycles) < 0.5 ? SQUARE_AMPLITUDE : static_cast<std::int16_t>(-SQUARE_AMPLITUDE));
    }
  }
}

}  // namespace ks
