/*
 * Turns the fixed-width records of a lesson into a Frame and back, and picks lines out of a Frame
 * by their numbers. decodeFrame walks the records from a header on; the readers after it return
 * views into the frame's own strings, so the frame must outlive them and keep its lines unchanged.
 * encodeFrame goes the other way through recordBytes.
 */
#include "lesson/frame.h"

#include "lesson/lesson_plan.h"

namespace ks {

// Rounds up, so a short last record counts: 165 bytes of width 80 give 244 / 80 = 3. The width
// must not be 0.
long LessonRecords::count() const {
  const auto w = static_cast<std::size_t>(width);
  return static_cast<long>((lesson.size() + w - 1) / w);
}

std::string LessonRecords::record(long n) const {
  std::string bytes(static_cast<std::size_t>(width), '\0');
  const std::size_t start = static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(width);
  for (std::size_t i = 0; i < bytes.size() && start + i < lesson.size(); ++i) bytes[i] = static_cast<char>(lesson[start + i]);
  return bytes;
}

FrameDecoding decodeFrame(const LessonRecords& records, long header) {
  FrameDecoding decoded;
  decoded.header = header;
  const std::string headerRecord = records.record(header);
  const RecordRead read = readRecordKind(headerRecord);
  decoded.frame.frameType = read.frameType;
  // A second record for the same line replaces both the text and the record number of the first.
  const auto store = [&](int line, std::string_view text, long record) {
    decoded.frame.line(line) = std::string(text);
    decoded.lineRecords[static_cast<std::size_t>(line - 1)] = record;
  };
  if (read.kind == RecordKind::NumberedHeader) {
    if (read.number < 1 || read.number > FRAME_LINES) {
      decoded.unusableRecord = header;
      decoded.unusableReason = "a frame header names a line outside 1 to 150";
      decoded.next = header + 1;
      return decoded;
    }
    store(read.number, recordTextOf(headerRecord, records.terminator), header);
  }
  const long last = records.count();
  long k = header + 1;
  for (; k <= last; ++k) {
    const std::string record = records.record(k);
    // Tested before the record is read as a number. Stepping past the mark here makes next the
    // record after it; the other ways out leave k on the record that stopped the loop.
    if (record.starts_with(END_OF_BLOCK_MARK)) {
      ++k;
      break;
    }
    const int number = recordNumberOf(record);
    // Tested before the range, so that a block-ending number outside 1 to 150 ends the frame
    // instead of making the record unusable.
    if (endsBlock(number)) break;
    if (number < 1 || number > FRAME_LINES) {
      decoded.unusableRecord = k;
      decoded.unusableReason = "a frame line is numbered outside 1 to 150";
      break;
    }
    store(number, recordTextOf(record, records.terminator), k);
  }
  decoded.next = k;
  return decoded;
}

// The range must lie within 1 to 150, as line() does not check its number.
std::vector<std::string_view> answerLines(const Frame& frame, int first, int last) {
  std::vector<std::string_view> lines;
  for (int n = first; n <= last; ++n)
    if (!frame.line(n).empty()) lines.push_back(frame.line(n));
  return lines;
}

FeedbackBlockLines feedbackBlock(const Frame& frame, int base) {
  FeedbackBlockLines block;
  block.base = base;
  block.highlight = frame.line(base + HIGHLIGHT_LINE);
  block.music = frame.line(base + MUSIC_LINE);
  block.advanced = frame.line(base + ADVANCED_LINE);
  block.branch = frame.line(base + BRANCH_LINE);
  block.finish = frame.line(base + FINISH_LINE);
  for (int i = 0; i < FEEDBACK_TEXT_LINES; ++i) block.text[static_cast<std::size_t>(i)] = frame.line(base + FEEDBACK_TEXT_LINE + i);
  return block;
}

std::vector<FeedbackBlockLines> feedbackBlocks(const Frame& frame) {
  std::vector<FeedbackBlockLines> blocks;
  for (const int base : feedbackBlocksOf(frame.frameType)) blocks.push_back(feedbackBlock(frame, base));
  return blocks;
}

// Hint 2 on request starts at 97 + 3 * (2 - 1) = 100, the automatic one at 105 + 3 = 108.
std::array<std::string_view, HINT_LINES> hintLines(const Frame& frame, bool automatic, int n) {
  const int first = (automatic ? AUTOMATIC_HINT_LINE : REQUESTED_HINT_LINE) + HINT_LINES * (n - 1);
  std::array<std::string_view, HINT_LINES> lines{};
  for (int i = 0; i < HINT_LINES; ++i) lines[static_cast<std::size_t>(i)] = frame.line(first + i);
  return lines;
}

// The blocks are temporary, but their views point into the frame, so the result stays valid after
// them.
std::vector<std::string_view> advancedLines(const Frame& frame) {
  std::vector<std::string_view> lines;
  for (const FeedbackBlockLines& block : feedbackBlocks(frame))
    if (isSet(block.advanced)) lines.push_back(block.advanced);
  return lines;
}

}  // namespace ks

namespace ks::lesson {

// Empty lines need no record, since decodeFrame starts with every line empty. A line too long for
// a record makes recordBytes throw a SourceError.
std::string encodeFrame(const Frame& frame, const LessonSettings& settings) {
  RecordStatement header;
  header.form = RecordForm::FrameHeader;
  header.frameType = frame.frameType;
  std::string bytes = recordBytes(header, settings);
  for (int n = 1; n <= FRAME_LINES; ++n) {
    if (frame.line(n).empty()) continue;
    RecordStatement line;
    line.form = RecordForm::Line;
    line.number = static_cast<std::int16_t>(n);
    line.text = frame.line(n);
    bytes += recordBytes(line, settings);
  }
  RecordStatement end;
  end.form = RecordForm::EndOfBlock;
  return bytes + recordBytes(end, settings);
}

}  // namespace ks::lesson
