// Any WebSocket message a page may send (the first byte says whether it came as binary): a Key
// message as the monitor encodes one, passed on to the program byte for byte, or refused. Nothing
// else ever reaches the program.
#include <variant>

#include "platform/backends/window/monitor_protocol.h"
#include "tests/fuzz/fuzz_input.h"
#include "web/server/monitor_framing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool binary = (data[0] & 1) != 0;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  const std::optional<std::string> key = ks::web::pageKeyMessage(bytes, binary);
  if (!key) return 0;
  ks::fuzz::require(binary && bytes.size() <= ks::web::PAGE_MESSAGE_LIMIT);
  ks::fuzz::require(std::equal(key->begin(), key->end(), reinterpret_cast<const char*>(bytes.data()), reinterpret_cast<const char*>(bytes.data() + bytes.size())));
  ks::monitor::Decoder decoder;
  decoder.feed(bytes);
  const auto message = decoder.next();
  ks::fuzz::require(message && std::holds_alternative<ks::monitor::KeyPress>(*message) && !decoder.next());
  ks::fuzz::require(ks::monitor::encode(*message) == *key);
  return 0;
}
