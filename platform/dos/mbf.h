#pragma once
// Microsoft Binary Format numbers, as the records of the system store them.
#include <array>
#include <cstdint>
#include <span>

namespace ks {

// A value outside MBF's range raises SystemError 5 (never a silent wrong number).
std::array<std::uint8_t, 8> toMbfDouble(double value);
double fromMbfDouble(std::span<const std::uint8_t, 8> bytes);
std::array<std::uint8_t, 4> toMbfSingle(float value);
float fromMbfSingle(std::span<const std::uint8_t, 4> bytes);

// 16-bit little-endian integers inside records.
std::int16_t readInt16(std::span<const std::uint8_t> bytes, std::size_t offset);
void writeInt16(std::span<std::uint8_t> bytes, std::size_t offset, std::int16_t value);

}  // namespace ks
