// Any bytes off the monitor's socket, fed in pieces as a socket cuts them: whole messages that
// encode back to the very bytes they came from, or ProtocolError, never a read past the bytes.
#include "platform/backends/window/monitor_protocol.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte says where the socket cuts the rest.
  const std::size_t piece = 1 + data[0] % 64;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  ks::monitor::Decoder decoder;
  std::string decoded;
  try {
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      decoder.feed(bytes.subspan(at, std::min(piece, bytes.size() - at)));
      while (auto message = decoder.next()) decoded += ks::monitor::encode(*message);
    }
  } catch (const ks::monitor::ProtocolError&) {
    return 0;
  }
  ks::fuzz::require(decoded.size() + decoder.buffered() == bytes.size());
  ks::fuzz::require(std::equal(decoded.begin(), decoded.end(), reinterpret_cast<const char*>(bytes.data())));
  return 0;
}
