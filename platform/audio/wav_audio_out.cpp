#include "platform/audio/wav_audio_out.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/audio/square_wave.h"

namespace ks {
namespace {

constexpr std::uint32_t HEADER_BYTES = 44;
constexpr std::uint16_t BITS_PER_SAMPLE = 16;
constexpr std::uint16_t CHANNELS = 1;
constexpr std::uint32_t MAX_DATA_BYTES = 0xFFFFFFFFu - HEADER_BYTES;

void put16(std::array<char, HEADER_BYTES>& bytes, int at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

void put32(std::array<char, HEADER_BYTES>& bytes, int at, std::uint32_t value) {
  put16(bytes, at, static_cast<std::uint16_t>(value & 0xFFFF));
  put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

WavAudioOut::WavAudioOut(std::filesystem::path path, std::function<void()> bell)
    : file_(path, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc), bell_(std::move(bell)) {
  if (file_.is_open()) writeHeader();
}

void WavAudioOut::writeHeader() {
  std::array<char, HEADER_BYTES> header{};
  const std::uint16_t blockAlign = CHANNELS * BITS_PER_SAMPLE / 8;
  std::copy_n("RIFF", 4, header.begin());
  put32(header, 4, HEADER_BYTES - 8 + dataBytes_);
  std::copy_n("WAVEfmt ", 8, header.begin() + 8);
  put32(header, 16, 16);
  put16(header, 20, 1);  // PCM
  put16(header, 22, CHANNELS);
  put32(header, 24, AUDIO_SAMPLE_RATE);
  put32(header, 28, AUDIO_SAMPLE_RATE * blockAlign);
  put16(header, 32, blockAlign);
  put16(header, 34, BITS_PER_SAMPLE);
  std::copy_n("data", 4, header.begin() + 36);
  put32(header, 40, dataBytes_);
  file_.seekp(0);
  file_.write(header.data(), header.size());
  file_.seekp(0, std::ios::end);
  file_.flush();
}

void WavAudioOut::play(std::span<const Tone> tones, std::chrono::milliseconds) {
  if (!hasDevice()) return;
  std::vector<std::int16_t> samples;
  appendSquareWave(samples, tones, AUDIO_SAMPLE_RATE);
  std::vector<char> bytes;
  bytes.reserve(samples.size() * 2);
  for (const std::int16_t sample : samples) {
    const auto bits = static_cast<std::uint16_t>(sample);
    bytes.push_back(static_cast<char>(bits & 0xFF));
    bytes.push_back(static_cast<char>(bits >> 8));
  }
  // A WAV file cannot say more than 4 GB; what would go beyond is left out.
  if (bytes.size() > MAX_DATA_BYTES - dataBytes_) return;
  file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  dataBytes_ += static_cast<std::uint32_t>(bytes.size());
  writeHeader();
}

}  // namespace ks
