/*
 * Translates student records between their fixed byte layout and structs, and finds a student in
 * the record file. Record 1 is the header with the count of registered students, and students
 * follow from record 2. Decoding first brings the bytes to full record size, so the field readers
 * need no length checks. Encoding starts from blanks and overwrites the fields at the same
 * offsets.
 */
#include "shared/student_record.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/dos/dos.h"
#include "platform/dos/mbf.h"
#include "platform/error.h"

namespace ks {
namespace {

constexpr std::size_t NUMBER_AT = 0;
constexpr std::size_t DATE_AT = 8;
constexpr std::size_t TOTALS_AT = 18;  // counter i (from 1) at 2i + 16
constexpr std::size_t TEXT_AT = 52;

// A short record is filled up with zero bytes and a long one is cut, so fixed offsets stay inside
// the array.
RecordBytes padded(std::span<const std::uint8_t> record) {
  RecordBytes bytes{};
  std::copy_n(record.begin(), std::min(record.size(), bytes.size()), bytes.begin());
  return bytes;
}

RecordBytes blankRecord() {
  RecordBytes bytes;
  bytes.fill(' ');
  return bytes;
}

double numberAt(const RecordBytes& bytes) { return fromMbfDouble(std::span<const std::uint8_t, 8>(bytes.data() + NUMBER_AT, 8)); }

void putNumber(RecordBytes& bytes, double value) {
  auto mbf = toMbfDouble(value);
  std::copy(mbf.begin(), mbf.end(), bytes.begin() + NUMBER_AT);
}

std::string textAt(const RecordBytes& bytes, std::size_t at, std::size_t length) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
}

// Exactly length bytes are written, so a long text cannot run into the next field.
void putText(RecordBytes& bytes, std::size_t at, std::size_t length, const std::string& text) {
  std::string field = text.substr(0, length);
  field.resize(length, ' ');
  std::copy(field.begin(), field.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

RecordFileHeader decodeRecordFileHeader(std::span<const std::uint8_t> record) { return {numberAt(padded(record))}; }

RecordBytes encodeRecordFileHeader(const RecordFileHeader& header) {
  RecordBytes bytes = blankRecord();
  putNumber(bytes, header.registeredCount);
  return bytes;
}

StudentRecord decodeStudentRecord(std::span<const std::uint8_t> record) {
  RecordBytes bytes = padded(record);
  StudentRecord student;
  student.recordStudentNumber = numberAt(bytes);
  student.lastSessionDate = textAt(bytes, DATE_AT, SESSION_DATE_LENGTH);
  for (std::size_t i = 0; i < student.counterTotals.size(); ++i) student.counterTotals[i] = readInt16(bytes, TOTALS_AT + 2 * i);
  student.registrationText = textAt(bytes, TEXT_AT, REGISTRATION_TEXT_LENGTH);
  return student;
}

RecordBytes encodeStudentRecord(const StudentRecord& record) {
  RecordBytes bytes = blankRecord();
  putNumber(bytes, record.recordStudentNumber);
  putText(bytes, DATE_AT, SESSION_DATE_LENGTH, record.lastSessionDate);
  for (std::size_t i = 0; i < record.counterTotals.size(); ++i) writeInt16(bytes, TOTALS_AT + 2 * i, record.counterTotals[i]);
  putText(bytes, TEXT_AT, REGISTRATION_TEXT_LENGTH, record.registrationText);
  return bytes;
}

long lastStudentRecord(RandomFile& file) {
  // The header takes record 1, so 30 students end at record 31.
  const double nearest = std::nearbyint(numberAt(padded(file.read(1))) + 1);
  // Tested before the conversion to long. A count of 32766 gives 32767 and passes; 32767 raises
  // the overflow error. The negated form also refuses a NaN.
  if (!(nearest >= std::numeric_limits<std::int16_t>::min() && nearest <= std::numeric_limits<std::int16_t>::max()))
    throw SystemError(ERR_OVERFLOW, "student count");
  // A header that counts more students than the file holds is limited to the records present.
  return std::min(static_cast<long>(nearest), file.recordCount());
}

// Reads record by record and returns the first match, so the lowest record wins if a number occurs
// twice. 0 can mean "not found" because students start at 2.
long findStudentRecord(RandomFile& file, double studentNumber) {
  const long last = lastStudentRecord(file);
  for (long r = 2; r <= last; ++r) {
    if (numberAt(padded(file.read(r))) == studentNumber) return r;
  }
  return 0;
}

}  // namespace ks
