#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/sdl_audio_out.h"
#include "platform/audio/square_wave.h"

namespace ks {
namespace {

#ifdef KS_HAVE_SDL2
// The programs are not linked with SDL: the speaker finds the library and its audio functions
// when the first tone is wanted. SDL's disk driver stands in for a sound card and writes what the
// card would play to a file, at once (no delay between its buffers): silence until the tone is
// queued, the tone as the speaker's square wave, then silence again.
std::vector<std::int16_t> samplesIn(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
  return samples;
}

TEST(SdlSpeaker, LoadsSdlAtTheFirstToneAndTheDevicePlaysIt) {
  const std::filesystem::path played = std::filesystem::temp_directory_path() /
                                       ("ks-sdl-played-" + std::to_string(::getpid()) + ".raw");
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "0", 1);
  constexpr int TONE_MS = 100;
  constexpr std::ptrdiff_t TONE_SAMPLES = AUDIO_SAMPLE_RATE * TONE_MS / 1000;
  constexpr std::ptrdiff_t SILENCE_AFTER = 256;
  const auto toneStart = [](const std::vector<std::int16_t>& samples) {
    return std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
  };
  std::vector<std::int16_t> samples;
  {
    SdlAudioOut out;
    ASSERT_TRUE(out.hasDevice());
    const Tone tones[] = {{440, std::chrono::milliseconds(TONE_MS)}};
    out.play(tones, std::chrono::milliseconds(0));
    // The device's thread writes the queue out: the test waits until the file holds the tone and
    // some silence after it, for at most five seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
      samples = samplesIn(played);
      const auto tone = toneStart(samples);
      if (tone != samples.end() && samples.end() - tone >= TONE_SAMPLES + SILENCE_AFTER) break;
      std::this_thread::yield();
    } while (std::chrono::steady_clock::now() < deadline);
  }
  std::filesystem::remove(played);
  const auto tone = toneStart(samples);
  ASSERT_NE(tone, samples.end()) << "only silence was played";
  ASSERT_GE(samples.end() - tone, TONE_SAMPLES + SILENCE_AFTER) << "the device played too little";
  // A square wave of full swing, 440 cycles a second: 88 turns in 100 ms.
  int turns = 0;
  int silent = 0;
  for (auto it = tone + 1; it < tone + TONE_SAMPLES; ++it) {
    if (*it == 0) ++silent;
    if ((*it > 0) != (*(it - 1) > 0)) ++turns;
  }
  EXPECT_EQ(silent, 0) << "gaps in the tone";
  EXPECT_NEAR(turns, 2 * 440 * TONE_MS / 1000, 2);
  EXPECT_TRUE(std::all_of(tone + TONE_SAMPLES + 2, tone + TONE_SAMPLES + SILENCE_AFTER, [](std::int16_t s) { return s == 0; }))
      << "silence after the tone";
}

TEST(SdlSpeaker, NoDeviceMeansTheBell) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  int bells = 0;
  SdlAudioOut out([&bells] { ++bells; });
  EXPECT_FALSE(out.hasDevice());
  out.bell();
  EXPECT_EQ(bells, 1);
}
#endif

}  // namespace
}  // namespace ks
