#pragma once
// Picture files: a memory image of the colour adapter's display, as BSAVE wrote it. Byte 1 is
// FDh; then the segment, the offset and the length N of the data (16-bit little-endian), then
// the N bytes of data.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace ks {

constexpr std::uint8_t PICTURE_FILE_MARK = 0xFD;
constexpr int PICTURE_HEADER_BYTES = 7;
constexpr std::uint16_t COLOUR_MEMORY_SEGMENT = 0xB800;

// The data a picture file loads: no more than its length says, the file holds, or the adapter's
// 16 KB take. A file without the mark, or too short for its header, is refused.
std::optional<std::vector<std::uint8_t>> pictureData(std::span<const std::uint8_t> file);

// The file for a memory image, to be loaded at B800:0000.
std::vector<std::uint8_t> pictureFileBytes(std::span<const std::uint8_t> data);

// Reads a picture file from a drive: nullopt for one that is missing, cannot be read or is
// refused. Raises 64 or 71 as Dos::resolve does.
std::optional<std::vector<std::uint8_t>> readPictureFile(const Dos& dos, std::string_view dosName);

}  // namespace ks
