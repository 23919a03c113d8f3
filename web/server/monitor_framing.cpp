/*
 * Cuts a byte stream into whole monitor messages and checks each one with the protocol's own
 * decoder. feed() collects bytes, and next() finds a message's end from its header and hands that
 * piece to checkOneMessage(), which pageKeyMessage() also uses for a single message from the page.
 */
#include "web/server/monitor_framing.h"

namespace ks::web {

using monitor::HEADER_BYTES;
using monitor::ProtocolError;

CheckedMessage checkOneMessage(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < HEADER_BYTES) throw ProtocolError("monitor message: too short");
  // The body length is in header bytes 2 and 3, low byte first: 0x2C and 0x01 give 300.
  const std::size_t length = bytes[2] | (bytes[3] << 8);
  if (bytes.size() != HEADER_BYTES + length) throw ProtocolError("monitor message: not one whole message");
  monitor::Decoder decoder;
  decoder.feed(bytes);
  std::optional<monitor::Message> message = decoder.next();
  if (!message) throw ProtocolError("monitor message: not one whole message");
  return {std::string(bytes.begin(), bytes.end()), std::move(*message)};
}

std::optional<std::string> pageKeyMessage(std::span<const std::uint8_t> bytes, bool binary) {
  // The size is checked first, so that an oversized message is neither decoded nor copied.
  if (!binary || bytes.size() > PAGE_MESSAGE_LIMIT) return std::nullopt;
  try {
    CheckedMessage checked = checkOneMessage(bytes);
    if (!std::holds_alternative<monitor::KeyPress>(checked.message)) return std::nullopt;
    return std::move(checked.bytes);
  } catch (const ProtocolError&) {
    return std::nullopt;
  }
}

void MessageFraming::feed(std::span<const std::uint8_t> bytes) {
  // next() only moves start_ forward; the used bytes are erased here, once for all the messages
  // taken since the last feed().
  if (start_ > 0) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
  }
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

std::optional<CheckedMessage> MessageFraming::next() {
  const std::size_t buffered = buffer_.size() - start_;
  if (buffered < HEADER_BYTES) return std::nullopt;
  const std::uint8_t* header = buffer_.data() + start_;
  const std::size_t length = header[2] | (header[3] << 8);
  if (buffered < HEADER_BYTES + length) {
    // The header alone tells whether the message can be one: bytes that are not the protocol
    // are not waited for.
    monitor::Decoder header_check;
    header_check.feed(std::span(header, HEADER_BYTES));
    header_check.next();
    return std::nullopt;
  }
  CheckedMessage checked = checkOneMessage(std::span(header, HEADER_BYTES + length));
  // Reached only if the check passed: a bad message stays at the front, and another next() would
  // throw again.
  start_ += HEADER_BYTES + length;
  return checked;
}

}  // namespace ks::web
