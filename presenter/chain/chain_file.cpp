/*
 * Turns a ChainRecord into one comma-separated line and back, and works out the record where the
 * lesson resumes. Fields are known by position alone, so chainLine and readChainRecord must keep
 * the same order. On the reading side a SystemError becomes an empty optional, while errors in
 * writing reach the caller.
 */
#include "presenter/chain/chain_file.h"

#include <algorithm>
#include <cmath>

#include "platform/dos/number_format.h"
#include "platform/error.h"

namespace ks {
namespace {

// Farther than any lesson reaches: a resume point beyond it is not a place in a lesson.
constexpr double FARTHEST_RECORD = 2'000'000'000.0;

// Characters that would end the field early, or make a reader take it as a quoted string.
constexpr bool breaksField(char c) { return c == ',' || c == '"' || c == '\r' || c == '\n' || c == '\x1A'; }

// One stray comma would shift every later field, so such characters are dropped: A,B goes out as
// AB.
std::string fieldText(std::string_view text) {
  std::string safe(text);
  std::erase_if(safe, breaksField);
  return safe;
}

// Continues on the reader that readChainRecord has taken past the counters. One missing or
// malformed field drops the whole demo, not just that field.
std::optional<ChainDemo> readDemoFields(FieldReader& reader) {
  try {
    ChainDemo demo;
    demo.word = reader.readString();
    demo.fileName = reader.readString();
    demo.entryCount = std::max(reader.readInteger(), 0);
    return demo;
  } catch (const SystemError&) {
    return std::nullopt;  // a file of the 21 fields only, as any course program may write it
  }
}

std::optional<long> recordValue(std::string_view text) {
  double value = 0;
  try {
    value = std::round(numberValue(text));
  } catch (const SystemError&) {
    return std::nullopt;
  }
  if (value > FARTHEST_RECORD) return std::nullopt;
  // Clamping keeps the cast in range even where long has 32 bits.
  return static_cast<long>(std::max(value, -FARTHEST_RECORD));
}

}  // namespace

std::string chainLine(const ChainRecord& record) {
  std::string line = fieldText(record.lesson) + "," + fieldText(record.label) + "," + fieldText(record.frame) +
                     "," + fieldText(record.record);
  for (int k = 1; k <= COUNTERS; ++k) line += "," + numberText(record.counters[k]);
  const ChainDemo demo = record.demo.value_or(ChainDemo{});
  line += "," + fieldText(demo.word) + "," + fieldText(demo.fileName) + "," + numberText(demo.entryCount);
  return line;
}

void writeChainFile(const Dos& dos, std::string_view dosName, const ChainRecord& record) {
  const std::unique_ptr<FieldWriter> out = dos.openOutput(dosName);
  out->writeLine(chainLine(record));
  out->close();
}

std::optional<ChainRecord> readChainRecord(FieldReader reader) {
  ChainRecord record;
  try {
    record.lesson = reader.readString();
    record.label = reader.readString();
    record.frame = reader.readString();
    record.record = reader.readString();
    for (int k = 1; k <= COUNTERS; ++k) record.counters[k] = static_cast<std::int16_t>(reader.readInteger());
  } catch (const SystemError&) {
    return std::nullopt;
  }
  record.demo = readDemoFields(reader);
  return record;
}

std::optional<long> chainResumePoint(const ChainRecord& record) {
  const std::optional<long> last = recordValue(record.record);
  if (!last) return std::nullopt;
  std::optional<long> point = last;
  // Field 4 of 0 with field 3 of 12 resumes at 12; field 4 of -3 is not 0, so field 3 is ignored
  // and the result is 0.
  if (*last == 0) point = recordValue(record.frame);
  if (!point) return std::nullopt;
  return std::max(*point, 0L);
}

}  // namespace ks
