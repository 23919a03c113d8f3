// Any bytes as a chain file left by a course program: the reader takes a whole record or none,
// a resumed lesson never goes on before its first record, a carried demo never has a negative
// count, and what the presenter writes from a record reads back with the same counters.
#include "presenter/chain/chain_file.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

ks::FieldReader readerOf(std::string_view bytes) {
  return ks::FieldReader(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<ks::ChainRecord> record =
      ks::readChainRecord(ks::FieldReader(ks::fuzz::copyOf(ks::fuzz::bytesOf(data, size))));
  if (!record) return 0;
  if (const std::optional<long> point = ks::chainResumePoint(*record)) ks::fuzz::require(*point >= 0);
  if (record->demo) ks::fuzz::require(record->demo->entryCount >= 0);

  const std::optional<ks::ChainRecord> back = ks::readChainRecord(readerOf(ks::chainLine(*record) + "\r\n"));
  ks::fuzz::require(back.has_value());
  ks::fuzz::require(back->counters.counts == record->counters.counts);
  ks::fuzz::require(back->demo.has_value());
  return 0;
}
