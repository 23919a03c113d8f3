#pragma once
// A course's student record file as the instructor keeps it: read whole from its bytes, with a
// note for everything in it that is not as the system writes it, and changed record by record.
// The Reporter and ks-roster write the file through this code only, and the presenter writes a
// student's record with writeRecords; the front end and the presenter read it as they always
// did (record 1 the count, records 2 to N + 1 one student each).
//
//   RecordFileContents file = readRecordFile(dos.readBytes("B:SKYCLASS"));
//   if (file.whole)   // the records that change, picked from the file as it is under the lock
//     changeRecordFile(dos, "B:SKYCLASS", [](const RecordFileContents& now) { return registerStudent(now, 1004, "Alex Moor"); });
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "shared/student_record.h"

namespace ks {

constexpr int FIRST_STUDENT_RECORD = 2;
// The most students a file can hold for the lessons: the last one's record number, N + 1, is
// handed to the presenter as a 16-bit integer, and a count past this stops every lesson of the
// course with error 6.
constexpr int MAX_REGISTERED = 32766;

struct RecordedStudent {
  long recordNumber = 0;  // where the student's record is in the file, from 2
  StudentRecord record;
};

struct RecordFileContents {
  RecordBytes header{};                   // record 1 as read; bytes 9-72 are kept as they are
  double countAsStored = 0;               // bytes 1-8 of record 1
  int registeredCount = 0;                // N, when the stored count is one; otherwise 0
  std::vector<RecordedStudent> students;  // records 2 to N + 1, as far as the file holds them
  std::vector<std::string> notes;         // what is not as it should be, one sentence each
  bool whole = true;                      // read whole: changes may be written to it
};

// Whatever the bytes: a file too short for record 1, a count that is not a whole number of
// students, a count larger than the file, a last record cut short, duplicate student numbers.
// Each gives a note; all but the duplicates (which the instructor mends by removing one) make
// the file not whole.
RecordFileContents readRecordFile(std::span<const std::uint8_t> bytes);

// A student as registered: the number, the text kept for the instructor, no lesson yet (the
// date blank, every total 0).
StudentRecord newStudentRecord(double studentNumber, std::string_view text);
// The bytes of a new record file holding these students in this order.
std::vector<std::uint8_t> newRecordFileBytes(std::span<const StudentRecord> students);

// One record to write in place.
struct RecordWrite {
  long recordNumber = 0;
  RecordBytes bytes{};
};

// The changes, as the records they rewrite, in the order to write them: the student records
// first and the count last, so that a change cut short leaves the file as it was for the
// programs that read it. None of them may be applied to a file that is not whole.
//
// A new student at record N + 2, then the count N + 1. Nothing when the number is there already,
// or when the file holds MAX_REGISTERED students.
std::vector<RecordWrite> registerStudent(const RecordFileContents& file, double studentNumber, std::string_view text);
// The student at students[index] goes: the last student's record takes its place (unless it is
// the last), then the count N - 1. The records after N + 1 are not looked at by anyone.
std::vector<RecordWrite> removeStudent(const RecordFileContents& file, std::size_t index);
// The student's totals back to 0 and the date blank; the number and the text stay.
std::vector<RecordWrite> resetStudent(const RecordFileContents& file, std::size_t index);

// Writes each record in place and has them on the disk before returning. All or nothing: when a
// write or the flush fails (70 write-protected, 61 disk full ...), the records already written
// get their old bytes back and the file its old length before the error is raised, so a full
// disk leaves no part of a record behind and no count that leads its records.
void writeRecords(RandomFile& file, std::span<const RecordWrite> writes);

// A change of a file that presenters on other machines may be updating at the same moment:
// record 1 is locked exclusive (every presenter holds it shared while it adds a lesson to a
// student, so none is half done, and no other instructor changes the file meanwhile), the file
// is read again as it is now, change picks the writes from what it holds, and they are on the
// disk before the lock goes. A lock not had within the file's patience raises RecordLocked
// (code 70); the file is then unchanged. waiting is called once if the lock must be waited for.
//
// A change that rewrites a record of the roster and the count together (a student removed from
// the middle) cannot be made in place so that a program killed between the two writes leaves
// either roster: it is written as a new file put in the old one's place, still under the lock
// (the presenters look again at a file that was replaced while they waited for it). Any other
// change is written in place, in its order. Raises 53 for a missing file, as opening it does.
//
//   auto done = changeRecordFile(dos, "B:SKYCLASS",
//                                [](const RecordFileContents& now) { return registerStudent(now, 1004, "Alex"); });
struct RecordFileChange {
  RecordFileContents before;       // the file as read under the lock
  std::vector<RecordWrite> writes; // what was written
};
using RecordChange = std::function<std::vector<RecordWrite>(const RecordFileContents&)>;
RecordFileChange changeRecordFile(const Dos& dos, std::string_view fileName, const RecordChange& change,
                                  const std::function<void()>& waiting = {});

// The student whose number this is, by the front end's rule (the first record holding it).
std::optional<std::size_t> findStudent(const RecordFileContents& file, double studentNumber);

// The score of the lesson summary, from a student's totals: right answers (counters 6, 12, 15)
// out of questions shown (counters 1, 2, 3), in per cent rounded half up; 0 with no questions.
struct StudentScore {
  int right = 0;
  int questions = 0;
  int percent = 0;
};
StudentScore scoreOf(const StudentRecord& record);
// The same of answers counted together (several records of one student).
StudentScore scoreOf(int right, int questions);

}  // namespace ks
