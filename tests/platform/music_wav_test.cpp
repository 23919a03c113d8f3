/*
 * Checks the sound that ends up in memory or in a WAV file: header sizes, sample values, and
 * lengths that stay exact over many tones. The file tests play through a Speaker on a virtual
 * clock, then read the file back as bytes while the output is still open or after a later program
 * has continued it. The remaining tests call the square wave generator directly or play to the
 * silent output, which has only a bell.
 */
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

// Stream buffer iterators read the raw bytes, blanks and line ends included. A file that cannot be
// opened gives an empty vector.
std::vector<std::uint8_t> bytesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes, lowest first. The cast keeps the top byte's shift out of signed int, where a
// value of 80h or more would not fit.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Samples are 16 bits wide, low byte first, and follow a header of 44 bytes: sample 1 is in bytes
// 46 and 47. The cast back to 16 bits restores the sign.
std::int16_t sampleAt(const std::vector<std::uint8_t>& b, std::size_t index) {
  return static_cast<std::int16_t>(b[44 + 2 * index] | (b[45 + 2 * index] << 8));
}

// The process id and the test's name make up the file name, so tests running side by side do not
// write to the same file.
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
  // The output is still open here, so the samples and the header's sizes must have reached the
  // file by the time sound() returns. The size at byte 4 leaves out the first eight bytes of the
  // file: 44 + 440 - 8 = 36 + 440.
  ASSERT_EQ(b.size(), 44u + 440u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(le32(b, 4), 36u + 440u);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(le32(b, 24), 22050u);
  EXPECT_EQ(le32(b, 40), 440u);
  // At 22050 samples a second a 2205 Hz cycle takes ten samples, five high and five low. Sample 10
  // begins the second cycle.
  for (int i = 0; i < 5; ++i) EXPECT_GT(sampleAt(b, i), 0) << i;
  for (int i = 5; i < 10; ++i) EXPECT_LT(sampleAt(b, i), 0) << i;
  EXPECT_GT(sampleAt(b, 10), 0);

  speaker.play("ML P64");  // 31.25 ms of silence
  b = bytesOf(path);
  // 31.25 ms are 689 whole samples. They follow the 220 of the tone, so the silence runs from
  // sample 220 to sample 908.
  EXPECT_EQ(le32(b, 40), 440u + 2 * 689u);
  EXPECT_EQ(sampleAt(b, 220), 0);
  EXPECT_EQ(sampleAt(b, 220 + 688), 0);
}

// Works on its own copy, so the caller keeps the whole file. The file must have at least the 44
// bytes of the header.
std::vector<std::uint8_t> samplesOf(std::vector<std::uint8_t> file) {
  file.erase(file.begin(), file.begin() + 44);
  return file;
}

void expectWholeFile(const std::vector<std::uint8_t>& b, std::size_t dataBytes) {
  // A wrong size leaves this function at once, before the header is read from bytes that may not
  // be there.
  ASSERT_EQ(b.size(), 44 + dataBytes);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(le32(b, 4), 36 + dataBytes);
  EXPECT_EQ(le32(b, 40), dataBytes);
}

// One program's sound: a 10 ms tone of the given frequency (220 samples, 440 bytes).
std::vector<std::uint8_t> recordOneTone(const std::filesystem::path& path, WavStart start, double frequency) {
  // Each call has its own clock, output and speaker, as a separate program would. The file is read
  // before these are destroyed, so the result does not depend on anything written at closing.
  VirtualClock clock;
  WavAudioOut out(path, {}, start);
  Speaker speaker(clock, out);
  speaker.sound(frequency, 18.2 / 100);
  return bytesOf(path);
}

TEST_F(WavFixture, AProgramStartedByTheOtherAddsToTheRecordingOfTheSession) {
  // The two tones are first recorded alone, each replacing the file, to have their samples for
  // comparison. They must differ, or the order in the joined recording would prove nothing.
  const std::vector<std::uint8_t> first = samplesOf(recordOneTone(path, WavStart::Afresh, 2205));
  const std::vector<std::uint8_t> second = samplesOf(recordOneTone(path, WavStart::Afresh, 1102.5));
  ASSERT_NE(first, second);

  std::vector<std::uint8_t> file = recordOneTone(path, WavStart::Afresh, 2205);
  expectWholeFile(file, 440);
  file = recordOneTone(path, WavStart::Continue, 1102.5);
  expectWholeFile(file, 880);
  // The continued file has one header and then both tones end to end, 440 + 440 bytes, with no
  // second header between them.
  std::vector<std::uint8_t> both = first;
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(samplesOf(file), both);

  // A program started afresh begins the recording again.
  file = recordOneTone(path, WavStart::Afresh, 1102.5);
  expectWholeFile(file, 440);
  EXPECT_EQ(samplesOf(file), second);
}

TEST_F(WavFixture, AFileThatIsNotSuchARecordingStartsAfresh) {
  const std::vector<std::uint8_t> tone = samplesOf(recordOneTone(path, WavStart::Afresh, 2205));
  std::vector<std::uint8_t> otherRate = recordOneTone(path, WavStart::Afresh, 2205);
  otherRate[24] = 0x44;  // 44100 Hz
  const std::vector<std::string> files = {
      "",
      "a text file, not a recording at all, but long enough for a header of 44",
      "RIFF",
      std::string(otherRate.begin(), otherRate.end()),
  };
  // Whatever was in the file, continuing it must give the same result as a fresh start: one header
  // and one tone, with nothing of the old content left.
  for (const std::string& content : files) {
    { std::ofstream(path, std::ios::binary | std::ios::trunc) << content; }
    std::vector<std::uint8_t> file = recordOneTone(path, WavStart::Continue, 2205);
    expectWholeFile(file, 440);
    EXPECT_EQ(samplesOf(file), tone) << content.size();
  }
  // A missing file is no error for Continue either; the recording simply begins.
  std::filesystem::remove(path);
  EXPECT_EQ(samplesOf(recordOneTone(path, WavStart::Continue, 2205)), tone);
}

TEST_F(WavFixture, SamplesOfAProgramKilledBeforeItsHeaderAreKept) {
  std::vector<std::uint8_t> file = recordOneTone(path, WavStart::Afresh, 2205);
  // Killed after 51 more bytes of samples, before the header said so: 25 whole samples.
  file.insert(file.end(), 51, 0x11);
  { std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(file.data()), file.size()); }
  {
    // Opening alone puts the header right. Of the 440 + 51 = 491 bytes the odd last one is
    // dropped, since half a sample would shift all that follow, which leaves 490.
    WavAudioOut next(path, {}, WavStart::Continue);
    expectWholeFile(bytesOf(path), 490);  // right before the program sounds anything
  }
  file = recordOneTone(path, WavStart::Continue, 2205);
  // The new tone's 440 bytes come after the 490 that were kept. Byte 489 of the data is the last
  // of the rescued ones and still has its value.
  expectWholeFile(file, 930);
  EXPECT_EQ(file[44 + 489], 0x11);
}

TEST(SquareWave, ManyShortNotesDoNotDrift) {
  std::vector<std::int16_t> samples;
  // Rounding each note to 22 samples would give 22000 in all, 50 too few. The fractions have to be
  // carried from one tone to the next.
  const std::vector<Tone> tones(1000, Tone{440, microseconds{1000}});  // 22.05 samples each
  appendSquareWave(samples, tones, 22050);
  EXPECT_EQ(samples.size(), 22050u);
}

TEST(SquareWave, ToneTooHighForTheRateIsSilent) {
  std::vector<std::int16_t> samples;
  // 20000 Hz is above half the sample rate, 11025 Hz, so it cannot be represented. The tone still
  // takes its time: 10 ms are 220 samples of zero.
  const std::array<Tone, 1> tones{Tone{20000, microseconds{10000}}};
  appendSquareWave(samples, tones, 22050);
  EXPECT_EQ(samples, std::vector<std::int16_t>(220, 0));
}

TEST(SilentAudio, TheBeepRingsTheDisplaysBell) {
  VirtualClock clock;
  int rings = 0;
  SilentAudioOut out([&] { ++rings; });
  Speaker speaker(clock, out);
  // The beep takes 250 ms and the quarter note 500, so the clock moves on by 750 although nothing
  // sounds. The note must not ring the bell.
  speaker.beep();
  speaker.play("C");
  EXPECT_EQ(rings, 1);
  EXPECT_EQ(clock.steady(), milliseconds{750});
}

}  // namespace
}  // namespace ks
