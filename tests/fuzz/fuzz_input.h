#pragma once
// What every harness needs from the bytes libFuzzer gives it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

namespace ks::fuzz {

inline std::span<const std::uint8_t> bytesOf(const std::uint8_t* data, std::size_t size) { return {data, size}; }

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline std::vector<std::uint8_t> copyOf(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// A broken promise of the code under test: libFuzzer keeps the input that did it.
inline void require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace ks::fuzz
