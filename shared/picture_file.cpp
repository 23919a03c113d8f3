/*
 * Converts between a picture file and the bare memory image inside it. readPictureFile loads the
 * bytes and leaves the header check and trimming to pictureData; pictureFileBytes builds the same
 * layout in reverse. Both directions stop at the adapter's memory size.
 */
#include "shared/picture_file.h"

#include <algorithm>
#include <fstream>

#include "platform/console/console.h"

namespace ks {
namespace {

// The length follows the mark (1 byte), the segment (2) and the offset (2).
constexpr std::size_t LENGTH_AT = 5;

void putWord(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

std::optional<std::vector<std::uint8_t>> pictureData(std::span<const std::uint8_t> file) {
  if (file.size() < PICTURE_HEADER_BYTES || file[0] != PICTURE_FILE_MARK) return std::nullopt;
  // Low byte first: 40h then 1Fh gives 1F40h, or 8000.
  const std::size_t length = static_cast<std::size_t>(file[LENGTH_AT] | (file[LENGTH_AT + 1] << 8));
  const std::size_t held = file.size() - PICTURE_HEADER_BYTES;
  // The smallest limit wins: a header claiming 16000 bytes in a file holding 10000 yields 10000.
  const std::size_t count = std::min({length, held, static_cast<std::size_t>(COLOUR_MEMORY_BYTES)});
  const auto data = file.subspan(PICTURE_HEADER_BYTES, count);
  return std::vector<std::uint8_t>(data.begin(), data.end());
}

std::vector<std::uint8_t> pictureFileBytes(std::span<const std::uint8_t> data) {
  const std::size_t count = std::min(data.size(), static_cast<std::size_t>(COLOUR_MEMORY_BYTES));
  std::vector<std::uint8_t> bytes{PICTURE_FILE_MARK};
  putWord(bytes, COLOUR_MEMORY_SEGMENT);
  putWord(bytes, 0);
  putWord(bytes, static_cast<std::uint16_t>(count));
  bytes.insert(bytes.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(count));
  return bytes;
}

std::optional<std::vector<std::uint8_t>> readPictureFile(const Dos& dos, std::string_view dosName) {
  std::ifstream in(dos.resolve(dosName), std::ios::binary);
  if (!in) return std::nullopt;
  // Nothing past the header and the adapter's memory can be loaded, so no more is read.
  std::vector<std::uint8_t> bytes(PICTURE_HEADER_BYTES + COLOUR_MEMORY_BYTES);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the buffer sets eof and fail but not bad, so it is still accepted.
  if (in.bad()) return std::nullopt;
  // Drops the unread zeros, which pictureData would otherwise count as data held.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return pictureData(bytes);
}

}  // namespace ks
