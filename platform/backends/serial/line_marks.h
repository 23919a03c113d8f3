#pragma once
// The serial driver marks a byte received with a framing or parity error in the data itself
// (termios PARMRK): FF 00 x is the byte x received in error (FF 00 00 also a break), FF FF is a
// data byte FF. LineMarks takes those marks out again, byte by byte.
#include <cstdint>
#include <optional>

namespace ks {

struct ReceivedByte {
  std::uint8_t byte = 0;
  bool lineError = false;
  bool operator==(const ReceivedByte&) const = default;
};

class LineMarks {
 public:
  // The next byte as received, once the bytes fed so far make one.
  std::optional<ReceivedByte> feed(std::uint8_t byte);

 private:
  int marked_ = 0;  // bytes of a mark seen: 1 after FF, 2 after FF 00
};

}  // namespace ks
