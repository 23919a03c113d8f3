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
