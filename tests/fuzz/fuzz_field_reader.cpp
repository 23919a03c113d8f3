// Any bytes as a text field file, read by fields, numbers, integers and whole lines in an order
// the input chooses: every read ends with a value or with 62, and never stands still.
#include "platform/dos/dos.h"
#include "platform/error.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

constexpr std::size_t MAX_FIELD = 255;

// Reads until the end of the file; the first byte chooses the kinds of reads, two bits a read.
void readAll(std::uint8_t plan, std::span<const std::uint8_t> file) {
  ks::FieldReader reader(ks::fuzz::copyOf(file));
  // Each read takes at least one byte, so a reader that does not end by then has stalled.
  for (std::size_t read = 0; read <= file.size() + 1; ++read) {
    try {
      switch ((plan >> (2 * (read % 4))) & 3) {
        case 0: ks::fuzz::require(reader.readString().size() <= MAX_FIELD); break;
        case 1: reader.readNumber(); break;
        case 2: reader.readInteger(); break;
        default: ks::fuzz::require(reader.readLine().size() <= MAX_FIELD); break;
      }
    } catch (const ks::SystemError& error) {
      if (error.code() == ks::ERR_INPUT_PAST_END) {
        ks::fuzz::require(reader.atEnd());
        return;
      }
      ks::fuzz::require(error.code() == ks::ERR_OVERFLOW);
    }
  }
  ks::fuzz::require(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  readAll(data[0], ks::fuzz::bytesOf(data + 1, size - 1));
  return 0;
}
