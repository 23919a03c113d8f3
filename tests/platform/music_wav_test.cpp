#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio/silent_audio_out.h"
#include "platform/audio/square_wave.h"
#include "platform/audio/wav_audio_out.h"
#include "platform/backends/headless/headless_pc.h"

namespace ks {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

std::vector<std::uint8_t> bytesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::int16_t sampleAt(const std::vector<std::uint8_t>& b, std::size_t index) {
  return static_cast<std::int16_t>(b[44 + 2 * index] | (b[45 + 2 * index] << 8));
}

struct WavFixture : ::testing::Test {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("ks-wav-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav");
  void TearDown() override { std::filesystem::remove(path); }
};

TEST_F(WavFixture, MusicIsWrittenAsASquareWaveAndTheFileIsWholeAfterEachString) {
  VirtualClock clock;
  WavAudioOut out(path);
  Speaker speaker(clock, out);
  speaker.sound(2205, 18.2 / 100);  // 10 ms: 220 samples, ten to a cycle
  std::vector<std::uint8_t> b = bytesOf(path);
  ASSERT_EQ(b.size(), 44u + 440u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(le32(b, 4), 36u + 440u);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(le32(b, 24), 22050u);
  EXPECT_EQ(le32(b, 40), 440u);
  for (int i = 0; i < 5; ++i) EXPECT_GT(sampleAt(b, i), 0) << i;
  for (int i = 5; i < 10; ++i) EXPECT_LT(sampleAt(b, i), 0) << i;
  EXPECT_GT(sampleAt(b, 10), 0);

  speaker.play("ML P64");  // 31.25 ms of silence
  b = bytesOf(path);
  EXPECT_EQ(le32(b, 40), 440u + 2 * 689u);
  EXPECT_EQ(sampleAt(b, 220), 0);
  EXPECT_EQ(sampleAt(b, 220 + 688), 0);
}

TEST(SquareWave, ManyShortNotesDoNotDrift) {
  std::vector<std::int16_t> samples;
  const std::vector<Tone> tones(1000, Tone{440, microseconds{1000}});  // 22.05 samples each
  appendSquareWave(samples, tones, 22050);
  EXPECT_EQ(samples.size(), 22050u);
}

TEST(SquareWave, ToneTooHighForTheRateIsSilent) {
  std::vector<std::int16_t> samples;
  const std::array<Tone, 1> tones{Tone{20000, microseconds{10000}}};
  appendSquareWave(samples, tones, 22050);
  EXPECT_EQ(samples, std::vector<std::int16_t>(220, 0));
}

TEST(SilentAudio, TheBeepRingsTheDisplaysBell) {
  VirtualClock clock;
  int rings = 0;
  SilentAudioOut out([&] { ++rings; });
  Speaker speaker(clock, out);
  speaker.beep();
  speaker.play("C");
  EXPECT_EQ(rings, 1);
  EXPECT_EQ(clock.steady(), milliseconds{750});
}

}  // namespace
}  // namespace ks
