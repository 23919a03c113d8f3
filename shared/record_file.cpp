/*
 * Turns the bytes of a student record file into RecordFileContents, works out changes as lists of
 * RecordWrite, and puts those lists on the disk. Reading and picking changes work on memory alone;
 * only writeRecords, its helper putBack and changeRecordFile touch a file. The whole flag joins
 * the two halves: the functions that register, remove or reset a student return an empty list when
 * it is false. changeRecordFile sets the order: lock, read, pick, write. Records count from 1 but
 * students from index 0, so in a whole file index 0 is record 2.
 */
#include "shared/record_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/dos/number_format.h"
#include "platform/error.h"

namespace ks {
namespace {

// A number as the instructor would type it, for the notes.
std::string shown(double value) {
  try {
    // The first character is dropped unless the value is negative, when it is the minus sign and
    // has to stay.
    return numberText(value).substr(value < 0 ? 0 : 1);
  } catch (const SystemError&) {
    // A number that cannot be formatted must not stop the reading of the file it is noted for.
    return "?";
  }
}

std::span<const std::uint8_t> recordAt(std::span<const std::uint8_t> bytes, long record) {
  // Record 3 starts at byte 144. The record must start within bytes, or the subtraction below
  // wraps round; readRecordFile asks only for records up to the last whole one.
  const std::size_t at = static_cast<std::size_t>(record - 1) * STUDENT_RECORD_LENGTH;
  return bytes.subspan(at, std::min<std::size_t>(STUDENT_RECORD_LENGTH, bytes.size() - at));
}

// For defects that bar changes. A note pushed straight onto notes, as for duplicates, leaves whole
// as it was.
void fail(RecordFileContents& file, std::string note) {
  file.notes.push_back(std::move(note));
  file.whole = false;
}

// NaN fails the first comparison. There is no upper limit here, so callers set their own.
bool isCount(double stored) { return stored >= 0 && stored == std::floor(stored); }

// N from bytes 1-8: a whole number from 0 to MAX_REGISTERED, or nothing.
std::optional<int> countOf(double stored) {
  // The limit is tested before the cast, because converting a double too large for int is
  // undefined.
  if (!isCount(stored) || stored > MAX_REGISTERED) return std::nullopt;
  return static_cast<int>(stored);
}

void noteDuplicates(RecordFileContents& file) {
  for (std::size_t i = 0; i < file.students.size(); ++i) {
    // The search stops at the first earlier holder, so a number in records 2, 5 and 9 gives two
    // notes: 2 and 5, then 2 and 9.
    for (std::size_t j = 0; j < i; ++j) {
      if (file.students[j].record.recordStudentNumber != file.students[i].record.recordStudentNumber) continue;
      file.notes.push_back("Student " + shown(file.students[i].record.recordStudentNumber) + " is in records " +
                           std::to_string(file.students[j].recordNumber) + " and " +
                           std::to_string(file.students[i].recordNumber) + ": lessons find only the first.");
      break;
    }
  }
}

RecordWrite writeOf(long recordNumber, const RecordBytes& bytes) { return {recordNumber, bytes}; }

RecordBytes headerWithCount(const RecordFileContents& file, int count) {
  RecordBytes header = file.header;
  const RecordBytes fresh = encodeRecordFileHeader({static_cast<double>(count)});
  // Only the eight bytes of the count are taken from the fresh header; the rest stay as the file
  // had them.
  std::copy_n(fresh.begin(), 8, header.begin());
  return header;
}

// Puts back what writeRecords wrote before it failed, last first, and the file's old length.
// Best done: the error that made it needed is the one the caller sees.
void putBack(RandomFile& file, std::span<const RecordWrite> before, long long length) {
  try {
    // Backwards, the old count returns before the student records it covers, and a record written
    // twice ends with its oldest bytes.
    for (auto old = before.rbegin(); old != before.rend(); ++old) file.write(old->recordNumber, old->bytes);
    // Cut after the writes, since putting back a record past the old end can lengthen the file
    // again.
    if (file.byteLength() > length) file.truncate(length);
    file.sync();
  } catch (const SystemError&) {
  }
}

// More than one write within the roster as it was (the count and records 2 to N + 1).
bool changesRosterTwice(const RecordFileContents& file, std::span<const RecordWrite> writes) {
  // With N = 5 the roster is records 1 to 6. Registering writes 7 and 1, one of them inside;
  // removing the student in record 3 writes 3 and 1, both inside.
  const long roster = file.registeredCount + 1L;
  return std::ranges::count_if(writes, [roster](const RecordWrite& write) { return write.recordNumber <= roster; }) > 1;
}

}  // namespace

RecordFileContents readRecordFile(std::span<const std::uint8_t> bytes) {
  RecordFileContents file;
  if (bytes.size() < static_cast<std::size_t>(STUDENT_RECORD_LENGTH)) {
    fail(file, bytes.empty() ? "The file is empty." : "The file is shorter than its first record.");
    return file;
  }
  std::copy_n(bytes.begin(), STUDENT_RECORD_LENGTH, file.header.begin());
  file.countAsStored = decodeRecordFileHeader(file.header).registeredCount;
  // Whole records only: 300 bytes give 4, and the 12 left over are noted as part of record 5.
  const long records = static_cast<long>(bytes.size() / STUDENT_RECORD_LENGTH);
  // A piece of a record after the students' (what a full disk left in older days) is noted but
  // holds nobody: the next student registered is written whole over it. One inside the roster
  // makes the count larger than the file, below.
  if (bytes.size() % STUDENT_RECORD_LENGTH != 0)
    file.notes.push_back("The file ends in the middle of record " + std::to_string(records + 1) + ".");
  const std::optional<int> count = countOf(file.countAsStored);
  long last = records;
  // Only 32767 gets here: a whole number above MAX_REGISTERED that still fits 16 bits. In this
  // branch and the next registeredCount stays 0 and last stays at the file's end.
  if (!count && isCount(file.countAsStored) && file.countAsStored <= std::numeric_limits<std::int16_t>::max()) {
    fail(file, "The file says " + shown(file.countAsStored) + " students: lessons can use no more than " +
                   std::to_string(MAX_REGISTERED) + "; all records are shown.");
  } else if (!count) {
    fail(file, "The number of students (" + shown(file.countAsStored) + ") is not one; all records are shown.");
  } else {
    file.registeredCount = *count;
    // A count of 10 in a file of 8 records stops at record 8, so 7 students are listed and the
    // file is not whole.
    last = std::min<long>(records, *count + 1L);
    if (*count + 1L > records)
      fail(file, "The file says " + std::to_string(*count) + " students but holds " +
                     std::to_string(std::max(0L, records - 1)) + ".");
  }
  for (long r = FIRST_STUDENT_RECORD; r <= last; ++r)
    file.students.push_back({r, decodeStudentRecord(recordAt(bytes, r))});
  noteDuplicates(file);
  return file;
}

StudentRecord newStudentRecord(double studentNumber, std::string_view text) {
  StudentRecord record;
  record.recordStudentNumber = studentNumber;
  record.lastSessionDate = std::string(SESSION_DATE_LENGTH, ' ');
  record.registrationText = std::string(text.substr(0, REGISTRATION_TEXT_LENGTH));
  return record;
}

// The student at position i lands in record i + 2. The list is taken as given: duplicates and
// MAX_REGISTERED are for the caller to check.
std::vector<std::uint8_t> newRecordFileBytes(std::span<const StudentRecord> students) {
  std::vector<std::uint8_t> bytes;
  const auto add = [&bytes](const RecordBytes& record) { bytes.insert(bytes.end(), record.begin(), record.end()); };
  add(encodeRecordFileHeader({static_cast<double>(students.size())}));
  for (const StudentRecord& student : students) add(encodeStudentRecord(student));
  return bytes;
}

std::optional<std::size_t> findStudent(const RecordFileContents& file, double studentNumber) {
  for (std::size_t i = 0; i < file.students.size(); ++i)
    if (file.students[i].record.recordStudentNumber == studentNumber) return i;
  return std::nullopt;
}

std::vector<RecordWrite> registerStudent(const RecordFileContents& file, double studentNumber, std::string_view text) {
  // An empty list is the refusal, and changeRecordFile then writes nothing.
  if (!file.whole || findStudent(file, studentNumber) || file.registeredCount >= MAX_REGISTERED) return {};
  const int count = file.registeredCount + 1;
  // With 5 students the new one goes to record 7, which the count does not cover until record 1
  // says 6.
  return {writeOf(count + 1L, encodeStudentRecord(newStudentRecord(studentNumber, text))),
          writeOf(1, headerWithCount(file, count))};
}

std::vector<RecordWrite> removeStudent(const RecordFileContents& file, std::size_t index) {
  if (!file.whole || index >= file.students.size()) return {};
  std::vector<RecordWrite> writes;
  // The index check above guarantees at least one student here.
  const RecordedStudent& last = file.students.back();
  if (index + 1 != file.students.size())
    writes.push_back(writeOf(file.students[index].recordNumber, encodeStudentRecord(last.record)));
  writes.push_back(writeOf(1, headerWithCount(file, file.registeredCount - 1)));
  return writes;
}

std::vector<RecordWrite> resetStudent(const RecordFileContents& file, std::size_t index) {
  if (!file.whole || index >= file.students.size()) return {};
  const StudentRecord& old = file.students[index].record;
  StudentRecord fresh = newStudentRecord(old.recordStudentNumber, "");
  fresh.registrationText = old.registrationText;
  return {writeOf(file.students[index].recordNumber, encodeStudentRecord(fresh))};
}

void writeRecords(RandomFile& file, std::span<const RecordWrite> writes) {
  // Taken before the first write, as putBack needs the length from before the change.
  const long long length = file.byteLength();
  std::vector<RecordWrite> before;  // the records as they were, in the order written
  try {
    for (const RecordWrite& write : writes) {
      RecordWrite old{write.recordNumber, {}};
      const std::vector<std::uint8_t> bytes = file.read(write.recordNumber);
      // Copies a full 72 bytes, so it relies on read returning that many even for a record past
      // the file's end, as when a student is added.
      std::copy_n(bytes.begin(), STUDENT_RECORD_LENGTH, old.bytes.begin());
      // Saved before the write, so a record whose own write fails half way is put back too.
      before.push_back(old);
      file.write(write.recordNumber, write.bytes);
      // Each record on the disk before the next, so the count never leads the records it counts.
      file.sync();
    }
  } catch (const SystemError&) {
    putBack(file, before, length);
    throw;
  }
}

RecordFileChange changeRecordFile(const Dos& dos, std::string_view fileName, const RecordChange& change,
                                  const std::function<void()>& waiting) {
  for (;;) {
    // Declared before the lock, so on leaving the scope or trying again the lock is released
    // before the file object goes.
    const auto file = dos.openRandomExisting(fileName, STUDENT_RECORD_LENGTH);
    const RecordLock count = file->lock(1, LockKind::Exclusive, 1, waiting);
    // Another instructor put a new file in this one's place while the lock was waited for.
    if (!file->stillNamed()) continue;
    RecordFileChange done;
    std::vector<std::uint8_t> bytes = file->readAll();
    done.before = readRecordFile(bytes);
    // Nothing has been written yet, so an error thrown by change leaves the file alone. An index
    // found in an earlier reading may be out of date; change should look the student up in what it
    // is given.
    done.writes = change(done.before);
    if (!changesRosterTwice(done.before, done.writes)) {
      writeRecords(*file, done.writes);
      return done;
    }
    // The same writes are applied to the image in memory, so their order does not matter to a
    // reader, who meets the old file or the new one.
    for (const RecordWrite& write : done.writes) {
      const std::size_t at = static_cast<std::size_t>(write.recordNumber - 1) * STUDENT_RECORD_LENGTH;
      if (bytes.size() < at + STUDENT_RECORD_LENGTH) bytes.resize(at + STUDENT_RECORD_LENGTH, 0);
      std::copy(write.bytes.begin(), write.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    dos.replaceBytes(fileName, bytes);
    return done;
  }
}

StudentScore scoreOf(const StudentRecord& record) {
  // Counters are numbered from 1, so counter 6 is element 5. Each is widened to int before the
  // sums, which may pass the 16-bit limit.
  const auto total = [&record](int counter) { return static_cast<int>(record.counterTotals[static_cast<std::size_t>(counter - 1)]); };
  return scoreOf(total(6) + total(12) + total(15), total(1) + total(2) + total(3));
}

StudentScore scoreOf(int right, int questions) {
  StudentScore score;
  score.right = right;
  score.questions = questions;
  // Guards the division; percent otherwise keeps its 0. For 7 of 8, 87.5 + 0.5 gives 88; for 1 of
  // 3, 33.8 is cut to 33.
  if (score.questions > 0)
    score.percent = static_cast<int>(std::floor(100.0 * score.right / score.questions + 0.5));
  return score;
}

}  // namespace ks
