/*
 * Decodes the raw index and lesson bytes into labels and frames, and notes where reading had to
 * stop. The index comes first because its header gives the record width and the terminator that
 * FrameReader needs to divide the lesson into records. FrameReader then walks the records from 1,
 * each step moving the record number on or ending the walk. Both halves fill the same ReadLesson.
 */
#include "lesson/lesson_reading.h"
#include "platform/ascii_case.h"

#include <algorithm>
#include <string_view>

namespace ks {
namespace {

void readLabels(std::span<const std::uint8_t> index, int count, int fieldLength, char terminator, ReadLesson& read) {
  if (count <= 0) return;
  // The presenter refuses a field that gives no entry a record, or more than 42 (under 1 byte).
  if (fieldLength < 1 || fieldLength > MAX_LABEL_FIELD) {
    read.unusableRecord = -1;
    read.unusableReason = "the index's label field is " + std::to_string(fieldLength) + " characters wide";
    return;
  }
  std::vector<ReadLabel>* labels = &read.labels;
  for (int k = 1; k <= std::min(count, MAX_LABELS); ++k) {
    const std::size_t at = labelEntryAt(static_cast<std::size_t>(k - 1), fieldLength);
    std::string field;
    // A field cut off by the end of the index keeps the bytes that are there; without a terminator
    // the next step keeps the full field.
    for (int i = 0; i < fieldLength && at + i < index.size(); ++i) field += static_cast<char>(index[at + i]);
    field = field.substr(0, field.find(terminator));
    labels->push_back({normalisedTarget(field), indexNumberAt(index, at + fieldLength), k});
    // The "end" entry itself still goes into labels and what follows it into unread: a, end, b
    // gives labels a, end and unread b.
    if (labels == &read.labels && labels->back().text == END_LABEL) labels = &read.unread;
  }
}

class FrameReader {
 public:
  FrameReader(std::span<const std::uint8_t> lesson, ReadLesson& read, char terminator)
      : records_{lesson, read.width, terminator}, read_(read), last_(records_.count()) {}

  void run() {
    // No increment here: each case moves k past what it read or leaves the function.
    for (long k = 1; k <= last_;) {
      const std::string record = records_.record(k);
      const RecordRead c = readRecordKind(record);
      switch (c.kind) {
        case RecordKind::EndOfLesson: return;
        case RecordKind::Registration:
          if (k == 1) read_.recordFileName = registrationName(record);
          ++k;
          break;
        case RecordKind::OptionsHeader: k = skipOptions(k + 1); break;
        case RecordKind::TextHeader:
        case RecordKind::NumberedHeader:
          if (!readFrame(k)) return;
          break;
        default: return unusable(k, "a frame header was expected here");
      }
    }
    unusable(last_ + 1, "the lesson runs past its end without \"eof\"");
  }

 private:
  static std::string registrationName(std::string_view record) {
    std::string name(record.substr(REGISTRATION_MARK.size()));
    name = name.substr(0, name.find_first_of(",\r\n"));
    // For a name of blanks only, npos + 1 is 0 and the whole name is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    return name.substr(0, REGISTRATION_NAME_LENGTH);
  }

  long skipOptions(long k) {
    for (; k <= last_; ++k) {
      const std::string record = records_.record(k);
      // The end-of-block record belongs to the options and is passed over. A number that ends the
      // block opens what comes next, so run must see that record itself.
      if (record.starts_with(END_OF_BLOCK_MARK)) return k + 1;
      if (endsBlock(recordNumberOf(record))) return k;
    }
    return k;
  }

  // Reads the frame whose header is record k; false when the presenter would stop in it.
  bool readFrame(long& k) {
    const FrameDecoding decoded = decodeFrame(records_, k);
    ReadFrame frame;
    frame.type = decoded.frame.frameType;
    frame.record = k;
    for (int n = 1; n <= FRAME_LINES; ++n) {
      const long record = decoded.lineRecords[static_cast<std::size_t>(n - 1)];
      if (record != 0) frame.lines[static_cast<std::size_t>(n)] = {decoded.frame.line(n), record};
    }
    // A header naming a line outside the frame stops the presenter before the frame is there.
    if (decoded.unusableRecord != decoded.header || decoded.unusableRecord == 0) read_.frames.push_back(frame);
    k = decoded.next;
    if (decoded.unusableRecord == 0) return true;
    unusable(decoded.unusableRecord, decoded.unusableReason);
    return false;
  }

  void unusable(long k, std::string reason) {
    read_.unusableRecord = k;
    read_.unusableReason = std::move(reason);
  }

  LessonRecords records_;
  ReadLesson& read_;
  // Declared after records_, since members are built in this order and last_ asks records_ for its
  // count.
  long last_;
};

}  // namespace

std::string normalisedTarget(std::string_view target) {
  std::string text;
  for (const char c : target) {
    if (c == ' ') continue;
    text += asciiLower(c);
  }
  // Blanks are gone by now, so " ! Ab" gives "ab". Only one mark is dropped: "!!a" gives "!a".
  if (text.starts_with('!')) text.erase(0, 1);
  return text;
}

ReadLesson readLessonFiles(std::span<const std::uint8_t> lesson, std::span<const std::uint8_t> index) {
  ReadLesson read;
  read.width = effectiveWidth(indexNumberAt(index, INDEX_WIDTH_AT));
  read.labelFieldLength = indexNumberAt(index, INDEX_LABEL_FIELD_AT);
  const char terminator = index.size() > INDEX_TERMINATOR_AT ? static_cast<char>(index[INDEX_TERMINATOR_AT]) : '\0';
  readLabels(index, indexNumberAt(index, INDEX_LABEL_COUNT_AT), read.labelFieldLength, terminator, read);
  FrameReader(lesson, read, terminator).run();
  return read;
}

}  // namespace ks
