#include "platform/backends/serial/line_marks.h"

namespace ks {
namespace {

constexpr std::uint8_t MARK = 0xFF;

}  // namespace

std::optional<ReceivedByte> LineMarks::feed(std::uint8_t byte) {
  switch (marked_) {
    case 0:
      if (byte == MARK) {
        marked_ = 1;
        return std::nullopt;
      }
      return ReceivedByte{byte, false};
    case 1:
      if (byte == 0) {
        marked_ = 2;
        return std::nullopt;
      }
      // FF FF is the byte FF; FF and anything else cannot come from the driver: taken as sent.
      marked_ = 0;
      return ReceivedByte{byte == MARK ? MARK : byte, false};
    default:
      marked_ = 0;
      return ReceivedByte{byte, true};
  }
}

}  // namespace ks
