// The record file read whole whatever its bytes, and the records each change rewrites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/record_file.h"
#include "platform/error.h"
#include "tests/support/error_of.h"
#include "tests/support/file_limits.h"
#include "tests/support/temp_folder.h"

namespace ks {
namespace {

std::vector<std::uint8_t> fileOf(double count, std::vector<double> numbers) {
  std::vector<StudentRecord> students;
  for (double number : numbers) students.push_back(newStudentRecord(number, "x"));
  std::vector<std::uint8_t> bytes = newRecordFileBytes(students);
  const RecordBytes header = encodeRecordFileHeader({count});
  std::copy(header.begin(), header.end(), bytes.begin());
  return bytes;
}

std::string notesOf(const RecordFileContents& file) {
  std::string text;
  for (const std::string& note : file.notes) text += note + "\n";
  return text;
}

struct DamageCase {
  const char* what;
  std::vector<std::uint8_t> bytes;
  std::size_t students;
  bool whole;
  const char* note;  // "" for none
};

TEST(RecordFileRead, ShowsWhatItCanAndSaysWhy) {
  std::vector<std::uint8_t> cut = fileOf(2, {1001, 1002});
  cut.resize(cut.size() - 10);
  std::vector<std::uint8_t> withPiece = fileOf(2, {1001, 1002});
  withPiece.resize(withPiece.size() + 64, ' ');
  const std::vector<DamageCase> cases = {
      {"sound", fileOf(2, {1001, 1002}), 2, true, ""},
      {"empty", {}, 0, false, "The file is empty."},
      {"short", std::vector<std::uint8_t>(50, ' '), 0, false, "The file is shorter than its first record."},
      {"count past the end", fileOf(5, {1001, 1002}), 2, false, "The file says 5 students but holds 2."},
      {"count below the records", fileOf(1, {1001, 1002}), 1, true, ""},
      {"fractional count", fileOf(1.5, {1001, 1002}), 2, false,
       "The number of students (1.5) is not one; all records are shown."},
      {"negative count", fileOf(-3, {1001}), 1, false, "The number of students (-3) is not one; all records are shown."},
      {"huge count", fileOf(1e30, {1001}), 1, false,
       "The number of students (1D+30) is not one; all records are shown."},
      {"last record cut", cut, 1, false, "The file says 2 students but holds 1."},
      {"a piece after the last student", withPiece, 2, true, "The file ends in the middle of record 4."},
      {"more students than a lesson can take", fileOf(32767, {1001}), 1, false,
       "The file says 32767 students: lessons can use no more than 32766; all records are shown."},
      {"duplicates", fileOf(3, {1001, 1002, 1001}), 3, true, "Student 1001 is in records 2 and 4: lessons find only the first."},
  };
  for (const DamageCase& c : cases) {
    const RecordFileContents file = readRecordFile(c.bytes);
    EXPECT_EQ(file.students.size(), c.students) << c.what;
    EXPECT_EQ(file.whole, c.whole) << c.what;
    if (*c.note == '\0') {
      EXPECT_TRUE(file.notes.empty()) << c.what << ": " << notesOf(file);
    } else {
      EXPECT_NE(notesOf(file).find(c.note), std::string::npos) << c.what << ": " << notesOf(file);
    }
  }
  EXPECT_NE(notesOf(readRecordFile(cut)).find("The file ends in the middle of record 3."), std::string::npos);
}

TEST(RecordFileChange, RegisteringATakenNumberOrIntoADamagedFileWritesNothing) {
  const RecordFileContents file = readRecordFile(fileOf(2, {1001, 1002}));
  EXPECT_TRUE(registerStudent(file, 1002, "again").empty());
  const auto writes = registerStudent(file, 1003, "new");
  ASSERT_EQ(writes.size(), 2U);
  EXPECT_EQ(writes[0].recordNumber, 4);
  EXPECT_EQ(writes[1].recordNumber, 1);  // the count last
  EXPECT_EQ(decodeRecordFileHeader(writes[1].bytes).registeredCount, 3);
  const RecordFileContents damaged = readRecordFile(fileOf(4, {1001, 1002}));
  EXPECT_TRUE(registerStudent(damaged, 1003, "").empty());
  EXPECT_TRUE(removeStudent(damaged, 0).empty());
  EXPECT_TRUE(resetStudent(damaged, 0).empty());
}

// The last student a lesson can take is in record 32767, the largest record number the
// hand-over to the presenter holds.
TEST(RecordFileChange, AFullClassTakesNoMoreStudents) {
  std::vector<double> numbers;
  for (int n = 1; n <= MAX_REGISTERED; ++n) numbers.push_back(n);
  const RecordFileContents full = readRecordFile(fileOf(MAX_REGISTERED, numbers));
  ASSERT_TRUE(full.whole) << notesOf(full);
  EXPECT_EQ(full.students.back().recordNumber, 32767);
  EXPECT_TRUE(registerStudent(full, 99999, "").empty());
  numbers.pop_back();
  EXPECT_EQ(registerStudent(readRecordFile(fileOf(MAX_REGISTERED - 1, numbers)), 99999, "").front().recordNumber, 32767);
}

class RecordFileOnDisk : public ::testing::Test {
 protected:
  test::TempFolder home;
  Dos dos{{{'B', home / "B"}}, 'B'};
  void SetUp() override { std::filesystem::create_directories(home / "B"); }
  std::vector<std::uint8_t> bytes() const { return dos.readBytes("B:CLASS1"); }
};

// A change that fails part way, whether the disk is full at its first record or a later record
// is refused, is taken back whole: every record and the file's length as they were.
TEST_F(RecordFileOnDisk, AChangeThatFailsLeavesTheFileAsItWas) {
  const std::vector<std::uint8_t> before = fileOf(2, {1001, 1002});
  const RecordBytes newcomer = encodeStudentRecord(newStudentRecord(1003, "new"));
  struct Case {
    const char* name;
    std::vector<RecordWrite> writes;
    std::size_t room;  // bytes the disk takes
    int code;
  };
  const Case cases[] = {
      {"the disk full in the new record", registerStudent(readRecordFile(before), 1003, "new"), before.size() + 64, ERR_DISK_FULL},
      {"a later record refused", {{2, newcomer}, {4, newcomer}, {16777216, newcomer}}, 1 << 20, ERR_BAD_RECORD_NUMBER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dos.writeBytes("B:CLASS1", before);
    auto file = dos.openRandomExisting("B:CLASS1", STUDENT_RECORD_LENGTH);
    {
      const test::FileSizeLimit disk(c.room);
      EXPECT_EQ(test::errorOf([&] { writeRecords(*file, c.writes); }), c.code);
    }
    EXPECT_EQ(bytes(), before);
  }
  // With room again the Reporter's change goes through: nothing of the failed one is in its way.
  const auto addJo = [](const RecordFileContents& now) { return registerStudent(now, 1003, "Jo"); };
  EXPECT_EQ(changeRecordFile(dos, "B:CLASS1", addJo).writes.size(), 2u);
  EXPECT_EQ(readRecordFile(bytes()).students.size(), 3u);
  EXPECT_TRUE(readRecordFile(bytes()).notes.empty());
}

// Removing a student from the middle of the roster moves the last one into the gap and lowers
// the count: two records, so the file is replaced whole and is at every moment the old roster or
// the new. A file open before sees that it is no longer the file of that name. Removing the last
// student rewrites only the count, in place.
TEST_F(RecordFileOnDisk, RemovingFromTheMiddleReplacesTheFileWhole) {
  struct Case {
    double removed;
    std::vector<double> after;
    bool replaced;
  };
  const Case cases[] = {{1001, {1003, 1002}, true}, {1003, {1001, 1002}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    dos.writeBytes("B:CLASS1", fileOf(3, {1001, 1002, 1003}));
    const auto before = dos.openRandomExisting("B:CLASS1", STUDENT_RECORD_LENGTH);
    const RecordFileChange done = changeRecordFile(dos, "B:CLASS1", [&](const RecordFileContents& now) {
      return removeStudent(now, *findStudent(now, c.removed));
    });
    EXPECT_EQ(done.before.registeredCount, 3);
    const RecordFileContents now = readRecordFile(bytes());
    std::vector<double> numbers;
    for (const RecordedStudent& student : now.students) numbers.push_back(student.record.recordStudentNumber);
    EXPECT_EQ(numbers, c.after);
    EXPECT_EQ(bytes().size(), 4u * STUDENT_RECORD_LENGTH);  // the record left past the count stays
    EXPECT_EQ(before->stillNamed(), !c.replaced);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home / "B"), {}), 1);
  }
}

// A presenter on another machine holds the count's record shared while it records a lesson:
// the instructor's change waits for it, and is decided on the file as it is when it runs, not
// as it was when the instructor's screen read it.
TEST(RecordFileChange, IsDecidedOnTheFileAsItIsUnderTheLock) {
  test::TempFolder home;
  Dos dos{{{'B', home / "B"}}, 'B'};
  std::filesystem::create_directories(home / "B");
  const std::vector<std::uint8_t> one = fileOf(1, {1001});
  dos.writeBytes("B:CLASS1", one);
  dos.setLockPatience(std::chrono::milliseconds(0));
  auto presenter = dos.openRandomExisting("B:CLASS1", STUDENT_RECORD_LENGTH);
  const auto addAlex = [](const RecordFileContents& now) { return registerStudent(now, 1004, "Alex"); };
  {
    const RecordLock recording = presenter->lock(1, LockKind::Shared);
    EXPECT_THROW(changeRecordFile(dos, "B:CLASS1", addAlex), RecordLocked);
    EXPECT_EQ(dos.readBytes("B:CLASS1"), one);
  }
  // Another instructor registered a student since the screen was drawn.
  dos.writeBytes("B:CLASS1", fileOf(2, {1001, 1002}));
  const RecordFileChange done = changeRecordFile(dos, "B:CLASS1", addAlex);
  EXPECT_EQ(done.before.registeredCount, 2);
  const RecordFileContents now = readRecordFile(dos.readBytes("B:CLASS1"));
  ASSERT_EQ(now.students.size(), 3u);
  EXPECT_EQ(now.students[1].record.recordStudentNumber, 1002);
  EXPECT_EQ(now.students[2].record.recordStudentNumber, 1004);
}

TEST(RecordFileScore, IsTheLessonSummarysScore) {
  struct Case {
    std::int16_t shown, right;
    int percent;
  };
  for (const Case c : {Case{3, 2, 67}, Case{8, 1, 13}, Case{200, 1, 1}, Case{0, 0, 0}}) {
    StudentRecord record;
    record.counterTotals[0] = c.shown;  // question frames shown
    record.counterTotals[5] = c.right;  // questions answered right
    EXPECT_EQ(scoreOf(record).percent, c.percent) << c.right << "/" << c.shown;
  }
  StudentRecord mixed;
  mixed.counterTotals = {1, 2, 3, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 3, 0, 0};
  EXPECT_EQ(scoreOf(mixed).right, 6);
  EXPECT_EQ(scoreOf(mixed).questions, 6);
  EXPECT_EQ(scoreOf(mixed).percent, 100);
}

}  // namespace
}  // namespace ks
