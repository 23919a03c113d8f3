/*
 * Serves the lesson file's records from a buffered span, so that most reads need no file access.
 * Opening fixes the record count and notes a short last record; readRecord then copies one record
 * into currentRecord and sets currentPlace, and the text helpers work on that copy alone. The
 * index must be read before opening, because the record width comes from it.
 */
#include "presenter/core/lesson_file.h"

#include <algorithm>

#include "presenter/core/presenter.h"

namespace ks {

void openLessonFile(Presenter& p) {
  LocationMark here(p.errors.location, Location::OpenLesson);
  LessonFile& lesson = p.lessonFile;
  lesson.file = p.pc.dos.openRandomExisting(p.names.lessonDrive + p.names.lessonFileName, p.recordLength());
  lesson.recordCount = lesson.file->recordCount();
  // With 42-byte records, a 1000-byte file leaves 34 bytes over, so its last record is cut.
  lesson.lastRecordCut = lesson.file->byteLength() % p.recordLength() != 0;
  lesson.currentRecord.assign(static_cast<std::size_t>(p.recordLength()), ' ');
  forgetSpan(p);
}

void closeLessonFile(Presenter& p) {
  p.lessonFile.file.reset();
  p.lessonFile.recordCount = 0;
  p.lessonFile.lastRecordCut = false;
  forgetSpan(p);
}

void forgetSpan(Presenter& p) {
  p.lessonFile.spanFirst = 0;
  p.lessonFile.span.clear();
}

void readRecord(Presenter& p, long record) {
  LessonFile& lesson = p.lessonFile;
  if (!lesson.file) throw SystemError(ERR_BAD_FILE_NUMBER, "the lesson file is not open");
  if (record > lesson.recordCount) {
    lesson.currentRecord = std::string(END_MARKER);
    // Never shorter than the marker, so a narrow record width cannot truncate it.
    lesson.currentRecord.resize(std::max(END_MARKER.size(), static_cast<std::size_t>(p.recordLength())), ' ');
    lesson.currentPlace = RecordPlace::PastEnd;
    return;
  }
  const auto width = static_cast<std::size_t>(p.recordLength());
  const long spanRecords = static_cast<long>(lesson.span.size() / width);
  // Records count from 1, which leaves 0 free to mean that no span is held.
  if (lesson.spanFirst == 0 || record < lesson.spanFirst || record >= lesson.spanFirst + spanRecords) {
    forgetSpan(p);
    // Stops at the file's end: record 150 of 200 reads 51 records, not 164.
    lesson.span = lesson.file->readRecords(record, std::min(SPAN_RECORDS, lesson.recordCount - record + 1));
    lesson.spanFirst = record;
  }
  const auto at = lesson.span.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(record - lesson.spanFirst) * width);
  lesson.currentRecord.assign(at, at + static_cast<std::ptrdiff_t>(width));
  const bool cut = record == lesson.recordCount && lesson.lastRecordCut;
  lesson.currentPlace = cut ? RecordPlace::Cut : RecordPlace::Inside;
}

std::string recordText(const Presenter& p, int from, int count) {
  const std::string& record = p.lessonFile.currentRecord;
  std::string text(static_cast<std::size_t>(std::max(count, 0)), ' ');
  for (int i = 0; i < count; ++i) {
    // Positions count from 1: from 3 starts at index 2.
    const std::size_t at = static_cast<std::size_t>(from - 1 + i);
    if (at < record.size()) text[static_cast<std::size_t>(i)] = record[at];
  }
  return text;
}

int recordTag(const Presenter& p) { return recordNumberOf(recordText(p, 1, RECORD_NUMBER_LENGTH)); }

std::string recordLineText(const Presenter& p) {
  return std::string(recordTextOf(p.lessonFile.currentRecord, p.index.terminatorChar));
}

}  // namespace ks
