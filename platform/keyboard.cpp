/*
 * Waits for a key and a second input together by looking at the line between key waits of at most
 * 20 ms.
 */
#include "platform/keyboard.h"

#include <algorithm>

namespace ks {

std::optional<std::string> Keyboard::waitWith(InputLine& line, std::optional<std::chrono::milliseconds> timeout) {
  constexpr std::chrono::milliseconds SLICE{20};
  std::optional<std::chrono::milliseconds> left = timeout;
  for (;;) {
    if (auto key = poll()) return key;
    if (line.inputWaiting()) return std::nullopt;
    // Tested after both inputs, so a zero timeout still looks once at each.
    if (left && left->count() <= 0) return std::nullopt;
    const std::chrono::milliseconds slice = left ? std::min(*left, SLICE) : SLICE;
    if (auto key = wait(slice)) return key;
    if (left) *left -= slice;
  }
}

}  // namespace ks
