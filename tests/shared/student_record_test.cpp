/*
 * Checks the student records byte by byte, then the run state that one program leaves for the
 * next, then the names of the error codes. fixture() is a record laid out by hand, so decoding and
 * encoding are each held against bytes that the code under test did not make. The random file puts
 * the header in record 1 and students from record 2, and reads past the end as zeros.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/dos/dos.h"
#include "platform/error.h"
#include "platform/machine/bios.h"
#include "shared/error_code_names.h"
#include "shared/run_state.h"
#include "shared/student_record.h"
#include "tests/support/temp_folder.h"

namespace ks {
namespace {

// Student 12345, last lesson on 03-07-1986, totals 3, 2, 1, 0, 4, then 6 to 17 and -1, and the
// instructor's text; laid out by hand, byte by byte.
RecordBytes fixture() {
  // The length is given because the text begins with nulls. The last byte is the exponent plus
  // 128, here 14, and the mantissa's top bit is implied: 40E4h stands for C0E4h, 49380, and 49380
  // / 65536 x 2^14 = 12345.
  std::string bytes("\x00\x00\x00\x00\x00\xE4\x40\x8E", 8);
  bytes += "03-07-1986";
  const int totals[] = {3, 2, 1, 0, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 300, -1};
  // Low byte first: 300 is stored as 2C 01, and -1 as FF FF.
  for (int total : totals) {
    bytes += static_cast<char>(total & 0xFF);
    bytes += static_cast<char>((total >> 8) & 0xFF);
  }
  bytes += "Smith, J. Class 4B \xE1";
  RecordBytes record{};
  // 8 bytes of number, 10 of date, 17 totals of 2 and 20 of text make 72.
  EXPECT_EQ(bytes.size(), record.size());
  std::copy(bytes.begin(), bytes.end(), record.begin());
  return record;
}

TEST(StudentRecords, DecodedFieldByField) {
  StudentRecord student = decodeStudentRecord(fixture());
  EXPECT_EQ(student.recordStudentNumber, 12345);
  EXPECT_EQ(student.lastSessionDate, "03-07-1986");
  EXPECT_EQ(student.counterTotals[0], 3);
  EXPECT_EQ(student.counterTotals[4], 4);
  EXPECT_EQ(student.counterTotals[15], 300);
  // The two bytes must be read as a signed number, or this would be 65535.
  EXPECT_EQ(student.counterTotals[16], -1);
  EXPECT_EQ(student.registrationText, "Smith, J. Class 4B \xE1");
}

TEST(StudentRecords, EncodingGivesTheSameBytes) {
  EXPECT_EQ(encodeStudentRecord(decodeStudentRecord(fixture())), fixture());
}

TEST(StudentRecords, NewRecordFillsItsFieldsWithBlanks) {
  StudentRecord student;
  student.recordStudentNumber = 1;
  student.lastSessionDate = "9-1-86";
  student.counterTotals[4] = 1;
  student.registrationText = "a much longer text than twenty characters";
  RecordBytes bytes = encodeStudentRecord(student);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 18), "9-1-86    ");
  // The number 1 is 0.5 x 2^1, so the exponent byte is 81h and the mantissa bytes are zero.
  EXPECT_EQ(bytes[7], 0x81);
  // The totals start at offset 18, after number and date, so index 4 lies at 18 + 2 x 4 = 26.
  EXPECT_EQ(bytes[26], 1);  // counter 5 in bytes 27-28
  EXPECT_EQ(bytes[27], 0);
  EXPECT_EQ(std::string(bytes.begin() + 52, bytes.end()), "a much longer text t");
}

TEST(StudentRecords, HeaderHoldsTheNumberOfStudents) {
  RecordBytes header = encodeRecordFileHeader({3});
  // 3 is 0.75 x 2^2: exponent byte 82h, and 40h for the mantissa without its implied top bit.
  EXPECT_EQ(std::string(header.begin(), header.begin() + 8), std::string("\0\0\0\0\0\0\x40\x82", 8));
  EXPECT_EQ(std::string(header.begin() + 8, header.end()), std::string(64, ' '));
  EXPECT_EQ(decodeRecordFileHeader(header).registeredCount, 3);
}

TEST(StudentRecords, ShortRecordsReadAsZerosNeverBeyond) {
  // Ten bytes: a whole student number and the first two characters of the date.
  std::vector<std::uint8_t> shortRecord{0, 0, 0, 0, 0, 0, 0, 0x81, '0', '1'};
  StudentRecord student = decodeStudentRecord(shortRecord);
  EXPECT_EQ(student.recordStudentNumber, 1);
  // The missing characters come back as nulls, not as blanks, and the date keeps its ten
  // characters.
  EXPECT_EQ(student.lastSessionDate, std::string("01") + std::string(8, '\0'));
  EXPECT_EQ(decodeRecordFileHeader(std::span<const std::uint8_t>{}).registeredCount, 0);
}

TEST(StudentRecords, RoundTripThroughTheRandomFile) {
  test::TempFolder home;
  std::filesystem::create_directories(home / "B");
  Dos dos({{'B', home / "B"}}, 'B');
  {
    auto file = dos.openRandom("B:CLASS1", STUDENT_RECORD_LENGTH);
    file->write(1, encodeRecordFileHeader({1}));
    file->write(2, fixture());
  }
  std::string bytes = test::readFile(home / "B" / "CLASS1");
  // Two records of 72 bytes, with nothing before, between or after them.
  ASSERT_EQ(bytes.size(), 144u);
  auto file = dos.openRandomExisting("B:class1", STUDENT_RECORD_LENGTH);
  EXPECT_EQ(decodeRecordFileHeader(file->read(1)).registeredCount, 1);
  EXPECT_EQ(decodeStudentRecord(file->read(2)), decodeStudentRecord(fixture()));
  EXPECT_EQ(decodeStudentRecord(file->read(3)).recordStudentNumber, 0);  // past the end
}

TEST(RunStates, KeptFromOneProgramToTheNext) {
  test::TempFolder home;
  MachineConfig config = loadMachineConfig(home.path());
  {
    Bios presenter(home / "bios", config);
    // With nothing stored yet, the state reads as ended.
    EXPECT_EQ(runStateByte(presenter), RUN_STATE_ENDED);
    setRunStateByte(presenter, RUN_STATE_LESSON_OVER);
  }
  // The first Bios is gone by now, so the state can only have come through the file they share.
  Bios frontEnd(home / "bios", config);
  EXPECT_EQ(runStateByte(frontEnd), RUN_STATE_LESSON_OVER);
}

TEST(ErrorCodeNames, TheSystemsTable) {
  EXPECT_EQ(errorCodeName(ERR_FILE_NOT_FOUND), "file not found");
  EXPECT_EQ(errorCodeName(ERR_WRITE_PROTECTED), "disk write-protected");
  EXPECT_EQ(errorCodeName(ERR_COMMUNICATION_OVERFLOW), "communication buffer overflow");
  // These two codes have no name, and the answer is an empty string, not an error.
  EXPECT_EQ(errorCodeName(ERR_PATH_ACCESS), "");
  EXPECT_EQ(errorCodeName(ERR_PATH_NOT_FOUND), "");
}

}  // namespace
}  // namespace ks
