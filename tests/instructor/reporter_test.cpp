// The Reporter on a small course: the list, its orders, one student's totals, the roster's
// changes (only the records they change are rewritten), the report files, a damaged file.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "instructor/reporter/reporter.h"
#include "tests/instructor/support/instructor_machine.h"
#include "tests/support/file_limits.h"
#include "lesson/lesson_compiler.h"

namespace ks {
namespace {

using test::readFile;
using test::writeFile;

// Runs the Reporter on scripted keys against a course drive holding one record file of three
// students, then compares screen rows and file bytes with what is expected. Each scene writes the
// course anew, and each opening starts the program again on the files as the last one left them.
// When the keys run out the program is left waiting, and its last screen is what the checks read.
// Changes are judged by comparing the file before and after, record by record.
StudentRecord student(double number, std::string date, std::array<std::int16_t, LESSON_COUNTER_COUNT> totals,
                      std::string text) {
  return {number, std::move(date), totals, std::move(text)};
}

// 1003: 2 lessons, 3 of 4 right; 1001: none yet; 1002: 1 lesson, 1 of 2 right, later date.
const StudentRecord ROBIN = student(1003, "03-07-1986", {4, 0, 0, 2, 2, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Robin");
// Ten blanks stand for no lesson yet: the list and the reports show an empty date, and the order
// by date puts this student last.
const StudentRecord SAM = student(1001, "          ", {}, "Sam");
// The comma in the text makes the CSV report quote the field. The wrong answer is a true/false
// one, so the list's Wrong column has to add up more than one total.
const StudentRecord JO = student(1002, "11-20-1986", {1, 1, 0, 0, 1, 1, 0, 2, 1, 0, 0, 0, 0, 0, 0, 1, 0}, "Jo, B.");

// The students are out of number order on purpose: Robin, Sam and Jo are in records 2, 3 and 4, so
// file order differs from each sorted order.
struct ReporterScene : test::InstructorMachine {
  ReporterScene() {
    lesson::compileToDrive("register CLASS\nframe text\n 1|Hi\neof\n", machine.drive('B'), "ONE");
    // A lesson without registration names no record file and must add nothing to the list.
    lesson::compileToDrive("frame text\n 1|Hi\neof\n", machine.drive('B'), "PLAIN");
    writeFile(b("CLASS"), test::recordFileBytes(3, {ROBIN, SAM, JO}));
  }
  // The course drive (Enter: B), the only record file (Enter), then the keys.
  test::Ending open(std::string_view keys) { return run(runReporter, "{Enter}{Enter}" + std::string(keys)); }
};

TEST(Reporter, FindsTheRecordFilesOfTheLessons) {
  ReporterScene s;
  // This lesson names a record file that is not on the drive, so GONE must stay out of the list.
  lesson::compileToDrive("register GONE\nframe text\n 1|Hi\neof\n", s.machine.drive('B'), "TWO");
  EXPECT_EQ(recordFilesOfDrive(s.machine.pc().dos, 'B'), (std::vector<std::string>{"CLASS"}));
  s.run(runReporter, "{Enter}");
  // The literal is in two pieces because C is a hex digit: joined, the escape would take it in as
  // part of the pointer's code.
  EXPECT_TRUE(s.shows("\x10" "CLASS")) << s.screen();
}

TEST(Reporter, ListsTheStudentsInEachOrder) {
  ReporterScene s;
  s.open("");
  EXPECT_EQ(s.row(1), "Reporter: B:CLASS");
  EXPECT_EQ(s.row(2), "3 students, as in the file");
  EXPECT_EQ(s.row(4), "  Number       Last lesson Lessons  Right  Wrong Unant. Gave up Score");
  EXPECT_EQ(s.row(5), "\x10 1003         03-07-1986        2      3      1      0       0   75%");
  EXPECT_EQ(s.row(6), "  1001                           0      0      0      0       0    0%");
  EXPECT_EQ(s.row(7), "  1002         11-20-1986        1      1      1      2       1   50%");
  EXPECT_EQ(s.row(25), "F1Number F2Date F3Score F4Detail F5Add F6Remove F7Reset F8Report F9Notes F10Quit");

  // Skips the pointer and the blank after it, then joins the four-digit numbers of the three rows
  // into one string.
  const auto firstColumn = [&s] { return s.row(5).substr(2, 4) + s.row(6).substr(2, 4) + s.row(7).substr(2, 4); };
  s.open("{F1}");
  EXPECT_EQ(firstColumn(), "100110021003");
  EXPECT_EQ(s.row(2), "3 students, by number");
  s.open("{F2}");
  EXPECT_EQ(firstColumn(), "100210031001");  // the latest lesson first, none yet last
  s.open("{F3}");
  EXPECT_EQ(firstColumn(), "100310021001");
  EXPECT_EQ(s.row(5).substr(0, 1), "\x10");  // the pointer stays on the student it was on
}

TEST(Reporter, PagesThroughAClassOfManyStudents) {
  ReporterScene s;
  // The helper takes a fixed list of students, so it writes just the count here and the loop adds
  // the twenty records behind it.
  std::string bytes = test::recordFileBytes(20, {});
  for (int n = 1; n <= 20; ++n) {
    const RecordBytes record = encodeStudentRecord(student(2000 + n, "", {}, ""));
    bytes.append(record.begin(), record.end());
  }
  writeFile(s.b("CLASS"), bytes);
  s.open("");
  EXPECT_EQ(s.row(22), "  Page 1 of 2 (PgUp PgDn)");
  EXPECT_EQ(s.row(5).substr(2, 4), "2001");
  // Rows 5 to 21 hold 17 students, so the second page starts with 2018 and has three.
  EXPECT_EQ(s.row(21).substr(2, 4), "2017");
  s.open("{PgDn}");
  // Turning the page moves the pointer too, to the first student shown there.
  EXPECT_EQ(s.row(5), "\x10 2018                           0      0      0      0       0    0%");
  EXPECT_EQ(s.row(7).substr(0, 6), "  2020");
  EXPECT_EQ(s.row(22), "  Page 2 of 2 (PgUp PgDn)");
}

// The colour display has 80-column text too: the Reporter takes it, every column and key whole.
TEST(Reporter, ShowsEightyColumnsOnTheColourDisplay) {
  ReporterScene s;
  s.machine.pc().console.selectAdapter(Adapter::Colour);
  s.open("");
  EXPECT_EQ(s.machine.pc().console.width(), 80);
  EXPECT_EQ(s.row(4), "  Number       Last lesson Lessons  Right  Wrong Unant. Gave up Score");
  EXPECT_EQ(s.row(5), "\x10 1003         03-07-1986        2      3      1      0       0   75%");
  EXPECT_EQ(s.row(25), "F1Number F2Date F3Score F4Detail F5Add F6Remove F7Reset F8Report F9Notes F10Quit");
  // Enter at the report's drive question takes drive B, the course's own; the report test answers
  // A instead.
  s.open("{F8}{Enter}");
  EXPECT_EQ(s.row(23), "Report written: B:CLASS.CSV and B:CLASS.TXT.") << s.screen();
}

TEST(Reporter, ShowsOneStudentsSeventeenTotals) {
  ReporterScene s;
  // Two steps down in file order reach 1002, the third student, in record 4.
  s.open("{Down}{Down}{F4}");
  EXPECT_NE(s.row(2).find("Student 1002"), std::string::npos);
  EXPECT_NE(s.row(4).find("Record 4: Jo, B."), std::string::npos);
  EXPECT_NE(s.row(5).find("Last lesson: 11-20-1986   Score: 50%"), std::string::npos);
  // Total n stands in row n + 6, so the 8th is in row 14 and the 17th in row 23.
  EXPECT_NE(s.row(14).find("8. Unanticipated answers          2"), std::string::npos) << s.screen();
  EXPECT_NE(s.row(23).find("17. Spare 17                      0"), std::string::npos) << s.screen();
}

TEST(Reporter, RegistersANewStudentInTwoRecords) {
  ReporterScene s;
  const std::string before = readFile(s.b("CLASS"));
  s.open("{F5}1004{Enter}Alex Moor{Enter}");
  const std::string after = readFile(s.b("CLASS"));
  // Record 5 is the new student after records 2 to 4, and record 1 the count. A rewrite of other
  // students with changed bytes would show up here.
  EXPECT_EQ(test::changedRecords(before, after), (std::vector<long>{1, 5}));
  EXPECT_EQ(decodeRecordFileHeader(std::span(reinterpret_cast<const std::uint8_t*>(after.data()), 72)).registeredCount, 4);
  EXPECT_EQ(s.row(23), "Student 1004 is registered.");
  EXPECT_EQ(s.row(8).substr(0, 6), "  1004");

  // The script has no text to type: a number already taken is turned down before the text is asked
  // for.
  s.open("{F5}1001{Enter}");  // already there: nothing written
  EXPECT_EQ(s.row(23), "Student 1001 is registered already.");
  EXPECT_EQ(readFile(s.b("CLASS")), after);
  s.open("{F5}12x{Enter}1e39{Enter}{Esc}");  // not a number, too large: asked again; Esc gives up
  EXPECT_EQ(readFile(s.b("CLASS")), after);
}

// A student added on a full disk: the prompt says so, the file is as it was (no part of the new
// record at its end), and with room again the same student is added. A piece of a record that a
// full disk left after the students in older days is written over the same way.
TEST(Reporter, AStudentAddedOnAFullDiskLeavesTheFileAsItWas) {
  ReporterScene s;
  const std::string before = readFile(s.b("CLASS"));
  {
    // The file has 288 bytes and may grow to 352, while the new record needs 360. The write
    // therefore fails part way through the record, not before it. The limit ends with the block,
    // so the later writes have room.
    const test::FileSizeLimit full(before.size() + 64);
    s.open("{F5}1004{Enter}Alex Moor{Enter}");
  }
  EXPECT_TRUE(s.shows("I could not write the record file B:CLASS.")) << s.screen();
  EXPECT_TRUE(s.shows("Kestrune error number 61")) << s.screen();
  EXPECT_EQ(readFile(s.b("CLASS")), before);
  // The second file carries 64 stray bytes after its last student, a piece too short to be a
  // record.
  for (const std::string& file : {before, before + std::string(64, '\x01')}) {
    writeFile(s.b("CLASS"), file);
    s.open("{F5}1004{Enter}Alex Moor{Enter}");
    EXPECT_EQ(s.row(23), "Student 1004 is registered.");
    // Both files must come to 360 bytes: the new record starts at byte 288, over any stray piece.
    // Added behind the piece it would end at 424, out of step with the 72-byte records.
    EXPECT_EQ(readFile(s.b("CLASS")).size(), before.size() + 72);
    // A further student shows that the file just written is again read as whole, since a damaged
    // one would refuse the change.
    s.open("{F5}1005{Enter}Sam Lee{Enter}");
    EXPECT_EQ(s.row(23), "Student 1005 is registered.");
  }
}

TEST(Reporter, RemovesAStudentAfterAskingByMovingTheLastIntoItsPlace) {
  ReporterScene s;
  const std::string before = readFile(s.b("CLASS"));
  s.open("{F6}n");
  EXPECT_EQ(readFile(s.b("CLASS")), before);
  s.open("{F6}y");
  const std::string after = readFile(s.b("CLASS"));
  // Record 4 is not in the list, so the old copy of Jo stays at the end and the file keeps its
  // length. The lowered count is what leaves that copy out.
  EXPECT_EQ(test::changedRecords(before, after), (std::vector<long>{1, 2}));
  EXPECT_EQ(after.substr(72, 72), before.substr(3 * 72, 72));  // Jo now in record 2
  EXPECT_EQ(s.row(2), "2 students, as in the file");
  EXPECT_EQ(s.row(23), "Student 1003 is removed.");
}

// A lesson ending on another machine holds the file while the instructor removes a student:
// the Reporter says what it waits for, and makes the change once the lesson has let go.
TEST(Reporter, AChangeWaitsForALessonEndingElsewhereAndSaysSo) {
  ReporterScene s;
  // Longer than the 20 seconds the other thread holds on at most, so the Reporter does not run out
  // of patience first.
  s.machine.pc().dos.setLockPatience(std::chrono::seconds(60));
  RandomFile presenter(s.b("CLASS"), STUDENT_RECORD_LENGTH);
  RecordLock recording = presenter.lock(1, LockKind::Shared);
  std::atomic<bool> seen = false;
  std::thread lesson([&] {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The time limit lets go of the lock even if the message never appears, so the test then fails
    // on the flag instead of hanging.
    while (!seen && std::chrono::steady_clock::now() < giveUp) {
      seen = s.row(12).find("Waiting for the student records...") != std::string::npos;
      if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    recording.release();
  });
  s.open("{F6}y");
  // The thread uses this test's variables by reference, so it must have ended before they go.
  lesson.join();
  EXPECT_TRUE(seen);
  EXPECT_EQ(s.row(23), "Student 1003 is removed.");
}

TEST(Reporter, ResetsOnlyTheStudentsRecord) {
  ReporterScene s;
  const std::string before = readFile(s.b("CLASS"));
  s.open("{Down}{Down}{F7}Y");
  const std::string after = readFile(s.b("CLASS"));
  // The count in record 1 stays as it is, because a reset student is still registered.
  EXPECT_EQ(test::changedRecords(before, after), (std::vector<long>{4}));
  const StudentRecord reset = decodeStudentRecord(std::span(reinterpret_cast<const std::uint8_t*>(after.data()) + 3 * 72, 72));
  EXPECT_EQ(reset.recordStudentNumber, 1002);
  EXPECT_EQ(reset.counterTotals, (std::array<std::int16_t, LESSON_COUNTER_COUNT>{}));
  // Number and text outlive the reset while all seventeen totals go to zero. Six characters are
  // compared, the length of Jo's text, leaving out whatever follows in the field.
  EXPECT_EQ(reset.registrationText.substr(0, 6), "Jo, B.");
}

TEST(Reporter, WritesTheReportInTheOrderShown) {
  ReporterScene s;
  // Sorting by number first shows that the report follows the screen's order: in file order 1003
  // would lead.
  s.open("{F1}{F8}A");
  EXPECT_EQ(s.row(23), "Report written: A:CLASS.CSV and A:CLASS.TXT.");
  const std::string totals =
      "Question frames shown,True/false frames shown,Matching frames shown,Text frames shown,Lessons finished,"
      "Questions right,Questions wrong,Unanticipated answers,Questions given up,Spare 10,Spare 11,Matching passed,"
      "Matching failed,Lesson defects,True/false right,True/false wrong,Spare 17";
  // Sam's blank date becomes an empty field, the score has no percent sign, and Jo's text is in
  // quotes so that its comma does not split it.
  EXPECT_EQ(readFile(s.machine.drive('A') / "CLASS.CSV"),
            "Student number,Last lesson," + totals + ",Score,Text\r\n"
            "1001,,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,Sam\r\n"
            "1002,11-20-1986,1,1,0,0,1,1,0,2,1,0,0,0,0,0,0,1,0,50,\"Jo, B.\"\r\n"
            "1003,03-07-1986,4,0,0,2,2,3,1,0,0,0,0,0,0,0,0,0,0,75,Robin\r\n");
  // The heading names the file the students came from, on B, although the report goes to A.
  // Columns here are set by blanks, so Jo's comma needs no quotes.
  EXPECT_EQ(readFile(s.machine.drive('A') / "CLASS.TXT"),
            "Students of B:CLASS\r\n\r\n"
            "Number        Last lesson  Lessons  Right  Wrong  Unant.  Gave up  Score  Text\r\n"
            "1001                             0      0      0       0        0     0%  Sam\r\n"
            "1002          11-20-1986         1      1      1       2        1    50%  Jo, B.\r\n"
            "1003          03-07-1986         2      3      1       0        0    75%  Robin\r\n");
}

TEST(Reporter, ADamagedFileIsShownAsFarAsItCanBeReadAndNeverWritten) {
  ReporterScene s;
  std::string cut = test::recordFileBytes(5, {ROBIN, SAM});
  // Three records make 216 bytes; without the last 30, Sam's has 42 left and only Robin can be
  // read.
  cut.resize(cut.size() - 30);
  writeFile(s.b("CLASS"), cut);
  s.open("{F5}");
  EXPECT_EQ(s.row(2), "1 student, as in the file");
  // Row 3 has room for one note and points to F9 for the rest, where the wrong count is also told.
  EXPECT_EQ(s.row(3), "The file ends in the middle of record 3. (F9: all notes)");
  s.open("{F9}");
  EXPECT_TRUE(s.shows("The file says 5 students but holds 1.")) << s.screen();
  s.open("{F5}");
  EXPECT_EQ(s.row(23), "The file could not be read whole: it is not changed (F9: notes).");
  // The y keys would confirm a removal and a reset if either were offered; the bytes must be the
  // same even so.
  s.open("{F6}y{F7}y");
  EXPECT_EQ(readFile(s.b("CLASS")), cut);
}

}  // namespace
}  // namespace ks
