#include "shared/record_file.h"

#include <algorithm>
#include <cmath>

#include "platform/dos/number_format.h"
#include "platform/error.h"

namespace ks {
namespace {

// A number as the instructor would type it, for the notes.
std::string shown(double value) {
  try {
    return numberText(value).substr(value < 0 ? 0 : 1);
  } catch (const SystemError&) {
    return "?";
  }
}

std::span<const std::uint8_t> recordAt(std::span<const std::uint8_t> bytes, long record) {
  const std::size_t at = static_cast<std::size_t>(record - 1) * STUDENT_RECORD_LENGTH;
  return bytes.subspan(at, std::min<std::size_t>(STUDENT_RECORD_LENGTH, bytes.size() - at));
}

void fail(RecordFileContents& file, std::string note) {
  file.notes.push_back(std::move(note));
  file.whole = false;
}

// N from bytes 1-8: a whole number from 0 to MAX_REGISTERED, or nothing.
std::optional<int> countOf(double stored) {
  if (!(stored >= 0 && stored <= MAX_REGISTERED) || stored != std::floor(stored)) return std::nullopt;
  return static_cast<int>(stored);
}

void noteDuplicates(RecordFileContents& file) {
  for (std::size_t i = 0; i < file.students.size(); ++i) {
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
  std::copy_n(fresh.begin(), 8, header.begin());
  return header;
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
  const long records = static_cast<long>(bytes.size() / STUDENT_RECORD_LENGTH);
  if (bytes.size() % STUDENT_RECORD_LENGTH != 0)
    fail(file, "The file ends in the middle of record " + std::to_string(records + 1) + ".");
  const std::optional<int> count = countOf(file.countAsStored);
  long last = records;
  if (!count) {
    fail(file, "The number of students (" + shown(file.countAsStored) + ") is not one; all records are shown.");
  } else {
    file.registeredCount = *count;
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
  if (!file.whole || findStudent(file, studentNumber) || file.registeredCount >= MAX_REGISTERED) return {};
  const int count = file.registeredCount + 1;
  return {writeOf(count + 1L, encodeStudentRecord(newStudentRecord(studentNumber, text))),
          writeOf(1, headerWithCount(file, count))};
}

std::vector<RecordWrite> removeStudent(const RecordFileContents& file, std::size_t index) {
  if (!file.whole || index >= file.students.size()) return {};
  std::vector<RecordWrite> writes;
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
  for (const RecordWrite& write : writes) {
    file.write(write.recordNumber, write.bytes);
    // Each record on the disk before the next, so the count never leads the records it counts.
    file.sync();
  }
}

RecordFileChange changeRecordFile(RandomFile& file,
                                  const std::function<std::vector<RecordWrite>(const RecordFileContents&)>& change) {
  const RecordLock count = file.lock(1, LockKind::Exclusive);
  RecordFileChange done;
  done.before = readRecordFile(file.readAll());
  done.writes = change(done.before);
  writeRecords(file, done.writes);
  return done;
}

StudentScore scoreOf(const StudentRecord& record) {
  const auto total = [&record](int counter) { return static_cast<int>(record.counterTotals[static_cast<std::size_t>(counter - 1)]); };
  StudentScore score;
  score.right = total(6) + total(12) + total(15);
  score.questions = total(1) + total(2) + total(3);
  if (score.questions > 0)
    score.percent = static_cast<int>(std::floor(100.0 * score.right / score.questions + 0.5));
  return score;
}

}  // namespace ks
