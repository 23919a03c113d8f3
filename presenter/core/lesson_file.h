#pragma once
// The lesson file, open for random access as file 1 from start-up until the lesson ends: records
// of lessonRecordLength bytes, each taken in turn into the current record. A frame's records lie
// one after another, so a frame load reads them with one read of the file: the span from the
// first record the load asks for, long enough for any frame, kept until the next load begins.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/lesson_format.h"
#include "platform/dos/dos.h"

namespace ks {

// How the record read last stands to the file's end.
enum class RecordPlace {
  Inside,   // a whole record of the file
  Cut,      // the last record, which the file's end cuts short: its missing bytes read as zeros
  PastEnd,  // after the file's last record: reads as the end marker
};

struct LessonFile {
  std::unique_ptr<RandomFile> file;  // file 1; empty while closed
  long recordCount = 0;              // records in the file when it was opened, a cut one included
  bool lastRecordCut = false;        // the file's length is not a whole number of records
  std::string currentRecord;         // the record read last, lessonRecordLength bytes
  RecordPlace currentPlace = RecordPlace::Inside;
  long spanFirst = 0;                // the first record of span; 0 when none is read
  std::vector<std::uint8_t> span;    // records spanFirst on, as the file held them
};

// Records a span reads: a header, all 150 lines, the closing record and an option block.
inline constexpr long SPAN_RECORDS = 164;

struct Presenter;

// Opens lessonDrive + lessonFileName with record length W. A lesson file that has gone since it
// was checked raises 53 (the file is not created).
void openLessonFile(Presenter& p);
void closeLessonFile(Presenter& p);
// A new frame load begins: its first record is read from the file again.
void forgetSpan(Presenter& p);

// Takes record n into currentRecord and says in currentPlace where it lies; outside the span it
// reads a new span from record n. A record past the last one reads as the end marker; whether
// the lesson may end there is the loader's to judge.
void readRecord(Presenter& p, long record);

// Bytes from..from+count-1 of the current record (from 1); positions past its end read as blanks.
std::string recordText(const Presenter& p, int from, int count);
// The 16-bit signed integer in bytes 1-2 of the current record.
int recordTag(const Presenter& p);
// The record's text: from byte 3 up to the first terminatorChar, or to the end of the record.
std::string recordLineText(const Presenter& p);

}  // namespace ks
