// The student's record at the end of a lesson: only the student's own 72 bytes change, and a file
// that is missing, short, damaged or write-protected never loses or spoils a record.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/dos/mbf.h"
#include "presenter/records/check_student_record.h"
#include "presenter/records/update_student_record.h"
#include "tests/presenter/support/presenter_machine.h"

namespace ks::test {
namespace {

constexpr double STUDENT = 12345;
constexpr std::string_view STUDENT_MBF = std::string_view("\x00\x00\x00\x00\x00\xE4\x40\x8E", 8);
constexpr std::string_view REGISTRATION = std::string_view("Room 4 \x01\xFF\x00 Tuesdays", 20);

std::string mbf(double value) {
  const auto bytes = toMbfDouble(value);
  return std::string(bytes.begin(), bytes.end());
}

std::string totalsBytes(const std::array<int, 17>& totals) {
  std::string bytes;
  for (int total : totals) {
    bytes += static_cast<char>(total & 0xFF);
    bytes += static_cast<char>((total >> 8) & 0xFF);
  }
  return bytes;
}

std::string studentBytes(std::string_view number, std::string_view date, const std::array<int, 17>& totals,
                         std::string_view registration) {
  return std::string(number) + std::string(date) + totalsBytes(totals) + std::string(registration);
}

// Three students; the one of the hand-over record is record 3.
std::string classFile() {
  return mbf(3) + std::string(64, ' ') +
         studentBytes(mbf(777), "01-01-1986", {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, "first student       ") +
         studentBytes(STUDENT_MBF, "03-07-1986", {3, 2, 1, 0, 4, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5}, REGISTRATION) +
         studentBytes(mbf(99), "02-02-1986", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, "third student       ");
}

HandoverRecord registeredStudent() {
  HandoverRecord record = monoHandover();
  record.recordFileName = "A:CLASS1";
  record.studentRecordNumber = 3;
  record.studentNumber = STUDENT;
  return record;
}

// A run whose counters are 2, 0, 1, 5, 7 (counter 5 during the run), 1, 2, 0 ...
void countARun(Presenter& p) {
  const std::array<std::int16_t, 17> run = {2, 0, 1, 5, 7, 1, 2, 0, 0, 0, 0, 3, 0, 1, 0, 0, 0};
  for (int counter = 1; counter <= 17; ++counter) p.stats.counters[counter] = run[static_cast<std::size_t>(counter - 1)];
}

std::string afterTheRun() {
  const std::string file = classFile();
  return file.substr(0, 144) +
         studentBytes(STUDENT_MBF, "09-15-1986", {5, 2, 2, 5, 5, 7, 7, 4, 3, 2, 1, 3, 1, 3, 3, 4, 5}, REGISTRATION) +
         file.substr(216);
}

// A course diskette with its write-protect tab on: the record file refuses writing even to
// root (which no file permission holds back).
// The course diskette's write-protect tab, on until the student takes it off.
class WriteProtected {
 public:
  WriteProtected(Dos& dos, char drive) : dos_(dos), drive_(drive) { dos_.setWriteProtected(drive_, true); }
  ~WriteProtected() { off(); }
  WriteProtected(const WriteProtected&) = delete;
  WriteProtected& operator=(const WriteProtected&) = delete;
  void off() { dos_.setWriteProtected(drive_, false); }

 private:
  Dos& dos_;
  char drive_;
};

class StudentRecordUpdate : public ::testing::Test {
 protected:
  StudentRecordUpdate() : m("", registeredStudent()) {
    m.prepare(ONE_FRAME);
    writeFile(classPath(), classFile());
  }
  std::filesystem::path classPath() const { return m.drive('B') / "CLASS1"; }
  std::string classBytes() const { return readFile(classPath()); }
  Presenter& startedAndCounted() {
    Presenter& p = m.startedUp();
    countARun(p);
    p.summary.exitColumn = 27;  // the leaving screen's, at 80 columns
    return p;
  }
  Ending update(std::string_view keys) {
    Presenter& p = m.presenter();
    return m.call(keys, [&] { updateStudentRecord(p); });
  }

  PresenterMachine m;
};

TEST_F(StudentRecordUpdate, AddsTheRunToTheStudentsOwnRecordOnly) {
  startedAndCounted();
  const Ending ending = update("");
  EXPECT_FALSE(ending.waitingForKey || ending.status || ending.started);
  EXPECT_EQ(classBytes(), afterTheRun());
}

TEST_F(StudentRecordUpdate, EachRecordedLessonAddsOneToLessonsFinished) {
  startedAndCounted();
  update("");
  update("");
  const std::string record = classBytes().substr(144, 72);
  EXPECT_EQ(record.substr(18 + 8, 2), std::string("\x06\x00", 2));  // counter 5: 4, then 5, then 6
  EXPECT_EQ(record.substr(18, 2), std::string("\x07\x00", 2));      // counter 1: 3 + 2 + 2
}

TEST_F(StudentRecordUpdate, TotalsThatWouldPassTheLargestNumberStayThere) {
  Presenter& p = startedAndCounted();
  p.stats.counters[QUESTION_RIGHT] = 32767;
  update("");
  EXPECT_EQ(classBytes().substr(144 + 18 + 10, 2), std::string("\xFF\x7F", 2));
}

TEST_F(StudentRecordUpdate, AMissingFileIsAskedForAndEscRecordsNothing) {
  std::filesystem::remove(classPath());
  startedAndCounted();
  ASSERT_TRUE(update("").waitingForKey);
  EXPECT_EQ(m.from(3, 22), "I am having trouble finding the");
  EXPECT_EQ(m.from(4, 22), "Registration file for the lesson");
  const Ending ending = update("{Esc}");
  EXPECT_FALSE(ending.waitingForKey || ending.status || ending.started);
  EXPECT_FALSE(std::filesystem::exists(classPath()));
  EXPECT_FALSE(std::filesystem::exists(m.drive('A') / "CLASS1"));
}

TEST_F(StudentRecordUpdate, TheFileIsLookedForOnTheDriveTheStudentNames) {
  std::filesystem::rename(classPath(), m.drive('A') / "CLASS1");
  startedAndCounted();
  update("a");
  EXPECT_EQ(readFile(m.drive('A') / "CLASS1"), afterTheRun());
  EXPECT_EQ(m.presenter().names.lessonDrive, "A:");
}

struct NotTheStudents {
  const char* name;
  std::string file;
  int recordNumber;
};

TEST_F(StudentRecordUpdate, ARecordThatIsNotTheStudentsIsLeftAloneAndTheProgramEnds) {
  const std::string file = classFile();
  std::string otherNumber = file;
  otherNumber[144 + 5] = '\xE5';
  const NotTheStudents cases[] = {
      {"another student's number", otherNumber, 3},
      {"a file that ends before the record", file.substr(0, 144), 3},
      {"a file that ends inside the record", file.substr(0, 150), 3},
      {"an empty file", "", 3},
  };
  for (const NotTheStudents& c : cases) {
    SCOPED_TRACE(c.name);
    HandoverRecord record = registeredStudent();
    record.studentRecordNumber = c.recordNumber;
    PresenterMachine machine("", record);
    machine.prepare(ONE_FRAME);
    writeFile(machine.drive('B') / "CLASS1", c.file);
    Presenter& p = machine.startedUp();
    countARun(p);
    ASSERT_TRUE(machine.call("", [&] { updateStudentRecord(p); }).waitingForKey);
    EXPECT_EQ(machine.from(1, 22), "Student number does not match");
    EXPECT_EQ(machine.from(2, 22), "to the file number..");
    EXPECT_EQ(machine.from(3, 22), " to see what the problem is, then");
    EXPECT_EQ(machine.from(4, 22), " restart the Kestrune program.");
    EXPECT_EQ(machine.from(20, 22), "Press " + std::string(ENTER_PICTURE) + " to continue.");
    const Ending ending = machine.call("{Enter}", [&] { updateStudentRecord(p); });
    EXPECT_EQ(ending.status, 1);
    EXPECT_FALSE(ending.started);
    EXPECT_EQ(machine.runState(), 0);
    EXPECT_EQ(readFile(machine.drive('B') / "CLASS1"), c.file);
  }
}

// The record the hand-over names is not the student's (an instructor removed another student
// during the lesson and moved this one's record into the gap, or the number is the header's or
// lies past the students), but the student is registered: the lesson is added to the student's
// record where it is now, and nothing else is written (not even a header that holds the number).
TEST_F(StudentRecordUpdate, TheStudentIsFoundByNumberWhenTheHandedOverRecordIsAnothers) {
  const std::string header = mbf(STUDENT) + classFile().substr(8, 64);
  const std::pair<int, std::string> cases[] = {{2, classFile()}, {4, classFile()}, {9, classFile()}, {1, header + classFile().substr(72)}};
  for (const auto& [recordNumber, file] : cases) {
    SCOPED_TRACE(recordNumber);
    HandoverRecord record = registeredStudent();
    record.studentRecordNumber = recordNumber;
    PresenterMachine machine("", record);
    machine.prepare(ONE_FRAME);
    writeFile(machine.drive('B') / "CLASS1", file);
    Presenter& p = machine.startedUp();
    countARun(p);
    const Ending ending = machine.call("", [&] { updateStudentRecord(p); });
    EXPECT_FALSE(ending.waitingForKey || ending.status || ending.started) << machine.screenText();
    EXPECT_EQ(readFile(machine.drive('B') / "CLASS1"), file.substr(0, 72) + afterTheRun().substr(72));
  }
}

TEST_F(StudentRecordUpdate, AWriteProtectedDisketteIsWrittenOnceTheStickerIsOff) {
  WriteProtected tab(m.pc().dos, 'B');
  startedAndCounted();
  ASSERT_TRUE(update("").waitingForKey);
  EXPECT_EQ(m.from(2, 22), "Diskette is write-protected.");
  EXPECT_EQ(m.from(4, 22), "Remove write-protect sticker.");
  EXPECT_EQ(m.from(20, 22), "Press " + std::string(ENTER_PICTURE) + " to continue.");
  EXPECT_EQ(classBytes(), classFile());

  // Enter with the tab still on asks again; the student takes it off before the next Enter.
  m.onKey(2, [&] { tab.off(); });
  const Ending ending = update("{Enter}{Enter}");
  EXPECT_FALSE(ending.waitingForKey || ending.status || ending.started);
  EXPECT_EQ(classBytes(), afterTheRun());
}

TEST(StudentRecordCheck, AtStartUpAMissingFileIsAskedForAndEscStartsTheLessonWithoutIt) {
  HandoverRecord record = registeredStudent();
  record.registrationRequired = 1;
  PresenterMachine m("", record);
  m.prepare(ONE_FRAME);
  ASSERT_TRUE(m.run("").waitingForKey);
  EXPECT_EQ(m.from(4, 22), "Registration file for the lesson");
  ASSERT_TRUE(m.run("{Esc}").waitingForKey);
  EXPECT_EQ(m.from(1, 2), "Hello");
}

}  // namespace
}  // namespace ks::test
