#pragma once
// The student record file of a course with registration: 72-byte records. Record 1 holds the
// number of registered students, records 2 to N + 1 one student each.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace ks {

class RandomFile;

constexpr int STUDENT_RECORD_LENGTH = 72;
constexpr int LESSON_COUNTER_COUNT = 17;
constexpr std::size_t SESSION_DATE_LENGTH = 10;       // mm-dd-yyyy
constexpr std::size_t REGISTRATION_TEXT_LENGTH = 20;

using RecordBytes = std::array<std::uint8_t, STUDENT_RECORD_LENGTH>;

struct RecordFileHeader {
  double registeredCount = 0;  // bytes 1-8, MBF double: N, a whole number

  bool operator==(const RecordFileHeader&) const = default;
};

struct StudentRecord {
  double recordStudentNumber = 0;                                // bytes 1-8, MBF double
  std::string lastSessionDate;                                   // bytes 9-18
  std::array<std::int16_t, LESSON_COUNTER_COUNT> counterTotals{};  // bytes 19-52: counter i at 2i+17
  std::string registrationText;                                  // bytes 53-72, kept as read

  bool operator==(const StudentRecord&) const = default;
};

// A record shorter than 72 bytes reads as if zeros followed.
RecordFileHeader decodeRecordFileHeader(std::span<const std::uint8_t> record);
// Bytes 9-72 are the instructor's programs' business; a new header fills them with blanks.
RecordBytes encodeRecordFileHeader(const RecordFileHeader& header);

StudentRecord decodeStudentRecord(std::span<const std::uint8_t> record);
// The record in a buffer of blanks; the date and the text are cut or filled with blanks to their
// fields. Raises 5 when the student number is outside MBF's range.
RecordBytes encodeStudentRecord(const StudentRecord& record);

// The last record that holds a student in the file as it is now: N + 1 for the count N of record
// 1, or the file's end when the count is larger than the file (a record that is not there holds
// no student). Raises 6 for a count that cannot be a 16-bit number of students.
long lastStudentRecord(RandomFile& file);
// The record (from 2) of the student with this number, the first of records 2 to
// lastStudentRecord that holds it; 0 when the student is not registered.
long findStudentRecord(RandomFile& file, double studentNumber);

}  // namespace ks
