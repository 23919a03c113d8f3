// Any bytes from a terminal, in pieces the input chooses: every key is one character or NUL and
// a scan code, and after the Esc timeout nothing waits.
#include <string>

#include "platform/backends/terminal/key_decoder.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

void takeKeys(ks::KeyDecoder& decoder) {
  while (const std::optional<std::string> key = decoder.next()) {
    ks::fuzz::require(key->size() == 1 || (key->size() == 2 && (*key)[0] == '\0'));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte is the size of the pieces the terminal's reads deliver.
  const std::size_t piece = data[0] % 16 + 1;
  std::string_view bytes = ks::fuzz::textOf(data + 1, size - 1);
  ks::KeyDecoder decoder;
  while (!bytes.empty()) {
    decoder.feed(bytes.substr(0, piece));
    bytes.remove_prefix(std::min(piece, bytes.size()));
    takeKeys(decoder);
  }
  decoder.timeOut();
  takeKeys(decoder);
  ks::fuzz::require(!decoder.waitingForMore());
  return 0;
}
