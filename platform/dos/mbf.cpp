#include "platform/dos/mbf.h"

#include <cmath>
#include <cstring>
#include <string>

#include "platform/error.h"

namespace ks {
namespace {

// Both MBF forms share one layout: the exponent byte last (bias 129, 0 for zero), before it the
// sign bit and the fraction below the hidden leading 1, most significant first.
template <std::size_t Bytes>
std::array<std::uint8_t, Bytes> toMbf(double value) {
  constexpr int fractionBits = static_cast<int>(Bytes - 1) * 8 - 1;
  std::array<std::uint8_t, Bytes> out{};
  if (!std::isfinite(value)) throw SystemError(ERR_ILLEGAL_FUNCTION_CALL, "not a number");
  if (value == 0) return out;
  int exponent = 0;
  double fraction = std::frexp(std::fabs(value), &exponent);  // [0.5, 1) x 2^exponent
  // The IEEE fraction fits the MBF one exactly; ldexp only moves the binary point.
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, fractionBits + 1));
  int biased = exponent + 128;
  if (mantissa >> (fractionBits + 1)) {  // rounding carried into a new leading bit
    mantissa >>= 1;
    ++biased;
  }
  if (biased > 255) throw SystemError(ERR_ILLEGAL_FUNCTION_CALL, "number out of MBF range");
  if (biased < 1) return out;  // below the smallest MBF value: zero, as the PC's underflow gives
  mantissa &= (std::uint64_t{1} << fractionBits) - 1;
  if (value < 0) mantissa |= std::uint64_t{1} << fractionBits;
  for (std::size_t i = 0; i + 1 < Bytes; ++i) out[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  out[Bytes - 1] = static_cast<std::uint8_t>(biased);
  return out;
}

template <std::size_t Bytes>
double fromMbf(std::span<const std::uint8_t, Bytes> bytes) {
  constexpr int fractionBits = static_cast<int>(Bytes - 1) * 8 - 1;
  int biased = bytes[Bytes - 1];
  if (biased == 0) return 0;
  std::uint64_t raw = 0;
  for (std::size_t i = 0; i + 1 < Bytes; ++i) raw |= std::uint64_t{bytes[i]} << (8 * i);
  bool negative = (raw >> fractionBits) & 1;
  std::uint64_t mantissa = (raw & ((std::uint64_t{1} << fractionBits) - 1)) | (std::uint64_t{1} << fractionBits);
  // The conversion to double rounds the 56-bit mantissa to the nearest 53-bit one.
  double value = std::ldexp(static_cast<double>(mantissa), biased - 129 - fractionBits);
  // Rounding can carry the largest MBF numbers up to 2^127, just past MBF's range, and such a
  // number could not be written back; it stays the largest double below.
  const double beyond = std::ldexp(1.0, 255 - 128);
  if (value >= beyond) value = std::nextafter(beyond, 0.0);
  return negative ? -value : value;
}

}  // namespace

std::array<std::uint8_t, 8> toMbfDouble(double value) { return toMbf<8>(value); }
double fromMbfDouble(std::span<const std::uint8_t, 8> bytes) { return fromMbf<8>(bytes); }

std::array<std::uint8_t, 4> toMbfSingle(float value) { return toMbf<4>(value); }
float fromMbfSingle(std::span<const std::uint8_t, 4> bytes) { return static_cast<float>(fromMbf<4>(bytes)); }

std::int16_t readInt16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 2) throw SystemError(ERR_ILLEGAL_FUNCTION_CALL, "integer outside the record");
  return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void writeInt16(std::span<std::uint8_t> bytes, std::size_t offset, std::int16_t value) {
  if (offset > bytes.size() || bytes.size() - offset < 2) throw SystemError(ERR_ILLEGAL_FUNCTION_CALL, "integer outside the record");
  auto raw = static_cast<std::uint16_t>(value);
  bytes[offset] = static_cast<std::uint8_t>(raw & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(raw >> 8);
}

}  // namespace ks
