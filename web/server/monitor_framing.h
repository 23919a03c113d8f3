#pragma once
// The monitor protocol as ks-web relays it: the byte stream cut into whole messages, each kept
// exactly as it came and checked (kind, length, every value) before it is used or passed on.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/backends/window/monitor_protocol.h"

namespace ks::web {

struct CheckedMessage {
  std::string bytes;         // the message as it came, header and body
  monitor::Message message;  // what it says
};

// One message alone, as a WebSocket message from the page carries it; throws ProtocolError for
// anything else (a piece of one, two, one that is not the protocol).
CheckedMessage checkOneMessage(std::span<const std::uint8_t> bytes);

// A page's WebSocket message: one Key message, binary and at most PAGE_MESSAGE_LIMIT bytes, as
// the monitor encodes a key; the key's message bytes, or none for anything else (the page is
// then closed with 1008).
inline constexpr std::size_t PAGE_MESSAGE_LIMIT = 64;
std::optional<std::string> pageKeyMessage(std::span<const std::uint8_t> bytes, bool binary);

class MessageFraming {
 public:
  void feed(std::span<const std::uint8_t> bytes);
  // The next whole message; none yet. Throws ProtocolError for bytes that are not the protocol.
  std::optional<CheckedMessage> next();

 private:
  std::vector<std::uint8_t> buffer_;
  std::size_t start_ = 0;
};

}  // namespace ks::web
