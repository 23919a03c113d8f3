// The record file read whole whatever its bytes, and the records each change rewrites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/record_file.h"
#include "tests/support/temp_folder.h"

namespace ks {
namespace {

// Builds record files in memory with a chosen count and chosen students, then checks what reading
// them yields, which record writes a change asks for and how a student's score is worked out. The
// header is written over after the file is built, so the count can disagree with the students that
// follow. Most checks pass bytes straight to the reader and hand its result to the change
// functions; the lock test instead goes through two handles on one file on disk.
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

// One row of the reading table. The note is searched for as a part of all notes joined, so a row
// may give one of several; an empty note demands that there are none.
struct DamageCase {
  const char* what;
  std::vector<std::uint8_t> bytes;
  std::size_t students;
  bool whole;
  const char* note;  // "" for none
};

TEST(RecordFileRead, ShowsWhatItCanAndSaysWhy) {
  std::vector<std::uint8_t> cut = fileOf(2, {1001, 1002});
  // Three records of 72 bytes make 216; cutting 10 leaves 62 bytes of record 3, so one student is
  // still whole.
  cut.resize(cut.size() - 10);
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
      {"duplicates", fileOf(3, {1001, 1002, 1001}), 3, true, "Student 1001 is in records 2 and 4: lessons find only the first."},
  };
  for (const DamageCase& c : cases) {
    const RecordFileContents file = readRecordFile(c.bytes);
    EXPECT_EQ(file.students.size(), c.students) << c.what;
    EXPECT_EQ(file.whole, c.whole) << c.what;
    // A note does not by itself make a file damaged: the duplicates row expects one and is still
    // whole.
    if (*c.note == '\0') {
      EXPECT_TRUE(file.notes.empty()) << c.what << ": " << notesOf(file);
    } else {
      EXPECT_NE(notesOf(file).find(c.note), std::string::npos) << c.what << ": " << notesOf(file);
    }
  }
  // The cut file gives two notes, and its table row has room for one; the other is checked here.
  EXPECT_NE(notesOf(readRecordFile(cut)).find("The file ends in the middle of record 3."), std::string::npos);
}

TEST(RecordFileChange, RegisteringATakenNumberOrIntoADamagedFileWritesNothing) {
  const RecordFileContents file = readRecordFile(fileOf(2, {1001, 1002}));
  EXPECT_TRUE(registerStudent(file, 1002, "again").empty());
  // Students start in record 2, so the third goes to record 4. Should writing stop before the
  // count, the file still says 2 and reads as whole without the newcomer.
  const auto writes = registerStudent(file, 1003, "new");
  ASSERT_EQ(writes.size(), 2U);
  EXPECT_EQ(writes[0].recordNumber, 4);
  EXPECT_EQ(writes[1].recordNumber, 1);  // the count last
  EXPECT_EQ(decodeRecordFileHeader(writes[1].bytes).registeredCount, 3);
  // A count of 4 over two students makes the file not whole, and each change then returns no
  // writes, even for a student who can be read.
  const RecordFileContents damaged = readRecordFile(fileOf(4, {1001, 1002}));
  EXPECT_TRUE(registerStudent(damaged, 1003, "").empty());
  EXPECT_TRUE(removeStudent(damaged, 0).empty());
  EXPECT_TRUE(resetStudent(damaged, 0).empty());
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
  // With no patience a held lock throws at once, so the test need not wait.
  dos.setLockPatience(std::chrono::milliseconds(0));
  auto presenter = dos.openRandomExisting("B:CLASS1", STUDENT_RECORD_LENGTH);
  auto instructor = dos.openRandomExisting("B:CLASS1", STUDENT_RECORD_LENGTH);
  const auto addAlex = [](const RecordFileContents& now) { return registerStudent(now, 1004, "Alex"); };
  {
    // The shared lock lasts to the end of this block; the change after it needs the record free.
    const RecordLock recording = presenter->lock(1, LockKind::Shared);
    EXPECT_THROW(changeRecordFile(*instructor, addAlex), RecordLocked);
    EXPECT_EQ(dos.readBytes("B:CLASS1"), one);
  }
  // Another instructor registered a student since the screen was drawn.
  dos.writeBytes("B:CLASS1", fileOf(2, {1001, 1002}));
  // Decided on the new file, 1004 goes to record 4. Decided on the one-student file, it would have
  // gone to record 3, over 1002.
  const RecordFileChange done = changeRecordFile(*instructor, addAlex);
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
  // Halves round up: 1 of 8 is 12.5 and gives 13, 1 of 200 is 0.5 and gives 1. No questions shown
  // gives 0 instead of a division by zero.
  for (const Case c : {Case{3, 2, 67}, Case{8, 1, 13}, Case{200, 1, 1}, Case{0, 0, 0}}) {
    StudentRecord record;
    record.counterTotals[0] = c.shown;  // question frames shown
    record.counterTotals[5] = c.right;  // questions answered right
    EXPECT_EQ(scoreOf(record).percent, c.percent) << c.right << "/" << c.shown;
  }
  StudentRecord mixed;
  // Three kinds of question are summed before dividing: shown 1 + 2 + 3, right 1 + 2 + 3 from
  // places 5, 11 and 14.
  mixed.counterTotals = {1, 2, 3, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 3, 0, 0};
  EXPECT_EQ(scoreOf(mixed).right, 6);
  EXPECT_EQ(scoreOf(mixed).questions, 6);
  EXPECT_EQ(scoreOf(mixed).percent, 100);
}

}  // namespace
}  // namespace ks
