/*
 * Keeps a WAV recording whose header is brought up to date after each string of tones. The
 * constructor either goes on from the samples a recording already holds or empties the file, and
 * then writes the header. play turns tones into little-endian samples, appends them and has the
 * header written again. Both rest on dataBytes_, the count of sample bytes the header declares,
 * and on the file position being at the end between calls.
 */
#include "platform/audio/wav_audio_out.h"

#include <algorithm>
#include <array>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/audio/square_wave.h"

namespace ks {
namespace {

constexpr std::uint32_t HEADER_BYTES = 44;
constexpr std::uint16_t BITS_PER_SAMPLE = 16;
constexpr std::uint16_t CHANNELS = 1;
constexpr std::uint16_t BLOCK_ALIGN = CHANNELS * BITS_PER_SAMPLE / 8;
// The RIFF size is the data plus 36 bytes of header, so within this limit neither size overflows
// 32 bits.
constexpr std::uint32_t MAX_DATA_BYTES = 0xFFFFFFFFu - HEADER_BYTES;
// Where the header keeps its two sizes: the RIFF chunk's and the data chunk's.
constexpr int RIFF_SIZE_AT = 4;
constexpr int DATA_SIZE_AT = 40;

using Header = std::array<char, HEADER_BYTES>;

void put16(Header& bytes, int at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

void put32(Header& bytes, int at, std::uint32_t value) {
  put16(bytes, at, static_cast<std::uint16_t>(value & 0xFFFF));
  put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

Header headerFor(std::uint32_t dataBytes) {
  Header header{};
  std::copy_n("RIFF", 4, header.begin());
  // The RIFF size leaves out its own tag and size field, 8 bytes: 1000 data bytes give 44 - 8 +
  // 1000 = 1036.
  put32(header, RIFF_SIZE_AT, HEADER_BYTES - 8 + dataBytes);
  std::copy_n("WAVEfmt ", 8, header.begin() + 8);
  put32(header, 16, 16);
  put16(header, 20, 1);  // PCM
  put16(header, 22, CHANNELS);
  put32(header, 24, AUDIO_SAMPLE_RATE);
  put32(header, 28, AUDIO_SAMPLE_RATE * BLOCK_ALIGN);
  put16(header, 32, BLOCK_ALIGN);
  put16(header, 34, BITS_PER_SAMPLE);
  std::copy_n("data", 4, header.begin() + 36);
  put32(header, DATA_SIZE_AT, dataBytes);
  return header;
}

// The samples a recording of this format already holds: every whole sample after the header
// (a program killed between its samples and its header leaves them without the sizes). None
// when the file is missing or not such a recording.
std::optional<std::uint32_t> recordedBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  Header found{};
  if (!in.read(found.data(), found.size())) return std::nullopt;
  // The two sizes are taken over from the file so that they cannot make a difference; every other
  // header byte must match, so a recording at another sample rate is not continued.
  Header wanted = headerFor(0);
  for (int at : {RIFF_SIZE_AT, DATA_SIZE_AT}) std::copy_n(found.begin() + at, 4, wanted.begin() + at);
  if (found != wanted) return std::nullopt;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size < HEADER_BYTES) return std::nullopt;
  const std::uintmax_t data = std::min<std::uintmax_t>(size - HEADER_BYTES, MAX_DATA_BYTES);
  // Half a sample at the end is not counted: a file of 1047 bytes has 1003 after the header, of
  // which 1002 are kept.
  return static_cast<std::uint32_t>(data - data % BLOCK_ALIGN);
}

}  // namespace

WavAudioOut::WavAudioOut(std::filesystem::path path, std::function<void()> bell, WavStart start)
    : bell_(std::move(bell)) {
  const std::optional<std::uint32_t> recorded =
      start == WavStart::Continue ? recordedBytes(path) : std::optional<std::uint32_t>{};
  if (recorded) {
    std::error_code error;
    // The file is cut to the counted samples, so that the next string starts on a sample boundary
    // right behind them.
    std::filesystem::resize_file(path, HEADER_BYTES + *recorded, error);
    if (!error) {
      file_.open(path, std::ios::binary | std::ios::in | std::ios::out);
      dataBytes_ = *recorded;
    }
  }
  // Also reached when there was no recording to continue, or when resizing or reopening it failed;
  // the file is then emptied and the count starts from 0.
  if (!file_.is_open()) {
    dataBytes_ = 0;
    file_.open(path, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
  }
  if (file_.is_open()) writeHeader();
}

void WavAudioOut::writeHeader() {
  const Header header = headerFor(dataBytes_);
  file_.seekp(0);
  file_.write(header.data(), header.size());
  // play writes at the current position, so it must be back at the end, or the next samples would
  // overwrite the recording.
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
  // A failed write leaves the stream in a bad state, so hasDevice answers false from then on and
  // later tones are dropped.
  file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  dataBytes_ += static_cast<std::uint32_t>(bytes.size());
  writeHeader();
}

}  // namespace ks
