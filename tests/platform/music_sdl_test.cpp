#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/sdl_audio_out.h"
#include "platform/audio/square_wave.h"

namespace ks {
namespace {

#ifdef KS_HAVE_SDL2
// The programs are not linked with SDL: the speaker finds the library and its audio functions
// when the first tone is wanted. SDL's dummy driver stands in for a sound card.
// SDL's disk driver stands in for a sound card and writes what the card would play to a file,
// at once (no delay between its buffers): the tone is in it as the speaker's square wave.
TEST(SdlSpeaker, LoadsSdlAtTheFirstToneAndTheDevicePlaysIt) {
  const std::filesystem::path played = std::filesystem::temp_directory_path() /
                                       ("ks-sdl-played-" + std::to_string(::getpid()) + ".raw");
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "0", 1);
  constexpr int TONE_MS = 100;
  constexpr std::size_t TONE_SAMPLES = AUDIO_SAMPLE_RATE * TONE_MS / 1000;
  std::vector<std::int16_t> samples;
  {
    SdlAudioOut out;
    ASSERT_TRUE(out.hasDevice());
    const Tone tones[] = {{440, std::chrono::milliseconds(TONE_MS)}};
    out.play(tones, std::chrono::milliseconds(0));
    // The device's thread writes the queue out; the test waits for the file to hold the tone and
    // the silence after it, for at most five seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      std::error_code error;
      if (std::filesystem::file_size(played, error) >= 4 * TONE_SAMPLES && !error) break;
      std::this_thread::yield();
    }
  }
  {
    std::ifstream in(played, std::ios::binary);
    samples.resize(2 * TONE_SAMPLES);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
    samples.resize(static_cast<std::size_t>(in.gcount()) / sizeof(std::int16_t));
  }
  std::filesystem::remove(played);
  ASSERT_GE(samples.size(), TONE_SAMPLES * 2) << "the device played too little";
  // The tone: a square wave of full swing, 440 cycles a second, so 88 turns in 100 ms; then silence.
  const auto tone = std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
  ASSERT_NE(tone, samples.end()) << "only silence was played";
  int turns = 0;
  for (auto it = tone + 1; it < tone + static_cast<std::ptrdiff_t>(TONE_SAMPLES); ++it) {
    EXPECT_NE(*it, 0);
    if ((*it > 0) != (*(it - 1) > 0)) ++turns;
  }
  EXPECT_NEAR(turns, 2 * 440 * TONE_MS / 1000, 2);
  const auto after = tone + static_cast<std::ptrdiff_t>(TONE_SAMPLES) + 2;
  if (after < samples.end()) {
    EXPECT_TRUE(std::all_of(after, samples.end(), [](std::int16_t s) { return s == 0; })) << "silence after the tone";
  }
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
