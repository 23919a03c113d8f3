// Any bytes as vars2, VARS or ks.vid (the first byte says which): the record, or 62 for a file
// too short, 6 for a number too large, 5 for a value outside its field's range; no other error,
// no crash.
#include "platform/error.h"
#include "shared/display_settings.h"
#include "shared/handover_record.h"
#include "shared/video_disc_table.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

bool isTrappedByTheCaller(const ks::SystemError& error) {
  return error.code() == ks::ERR_INPUT_PAST_END || error.code() == ks::ERR_OVERFLOW ||
         error.code() == ks::ERR_ILLEGAL_FUNCTION_CALL;
}

template <auto read>
void readFile(std::span<const std::uint8_t> file) {
  ks::FieldReader in(ks::fuzz::copyOf(file));
  read(in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto file = ks::fuzz::bytesOf(data + 1, size - 1);
  try {
    switch (data[0] % 3) {
      case 0: readFile<ks::readHandoverRecord>(file); break;
      case 1: readFile<ks::readDisplaySettings>(file); break;
      default: readFile<ks::readVideoDiscTable>(file); break;
    }
  } catch (const ks::SystemError& error) {
    ks::fuzz::require(isTrappedByTheCaller(error));
  }
  return 0;
}
