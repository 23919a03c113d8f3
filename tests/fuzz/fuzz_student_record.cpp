// Any bytes as a record of a student record file: decoded, encoded and decoded again, the
// student's totals, date and text are what the first reading gave.
#include "platform/error.h"
#include "shared/student_record.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto record = ks::fuzz::bytesOf(data, size);
  const ks::StudentRecord student = ks::decodeStudentRecord(record);
  const ks::RecordFileHeader header = ks::decodeRecordFileHeader(record);
  ks::fuzz::require(ks::decodeRecordFileHeader(ks::encodeRecordFileHeader(header)) == header);
  const ks::StudentRecord again = ks::decodeStudentRecord(ks::encodeStudentRecord(student));
  ks::fuzz::require(again == student);
  return 0;
}
