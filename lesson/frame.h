#pragma once
// A frame of a lesson as a plain value: its type and its 150 lines, decoded from the lesson's
// records and encoded back, and what its lines mean (answer lists, hints, feedback blocks and
// their Advanced lines) read from it by the numbers of lesson/lesson_format.h. The presenter's
// frame slots are frames; the check, the Author and the judges read frames.
//
//   const LessonRecords records{lessonBytes, 80, '~'};
//   FrameDecoding decoded = decodeFrame(records, 4);      // record 4 is a frame header
//   for (std::string_view answer : answerLines(decoded.frame, RIGHT_ANSWER_FIRST_LINE, RIGHT_ANSWER_LAST_LINE)) ...
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/lesson_format.h"

namespace ks {

struct Frame {
  int frameType = 0;
  std::array<std::string, FRAME_LINES> frameLines{};

  std::string& line(int n) { return frameLines[static_cast<std::size_t>(n - 1)]; }
  const std::string& line(int n) const { return frameLines[static_cast<std::size_t>(n - 1)]; }
  bool operator==(const Frame&) const = default;
};

// The lesson file's records of W bytes; past its end, zero bytes as a random read gives them.
struct LessonRecords {
  std::span<const std::uint8_t> lesson;
  int width = DEFAULT_LESSON_RECORD_LENGTH;
  char terminator = '\0';

  long count() const;
  std::string record(long n) const;  // from 1
};

struct FrameDecoding {
  Frame frame;
  long header = 0;                            // the header's record
  std::array<long, FRAME_LINES> lineRecords{};  // the record of line n at n - 1; 0: no record
  long next = 0;                              // the record after the frame (its "gen" consumed)
  long unusableRecord = 0;                    // the presenter stops there; 0: it does not
  std::string unusableReason;
};

// The frame whose header is the given record, read as the presenter's loader reads it: its
// lines up to "gen" (consumed) or the next header or mark (not consumed). A line numbered
// outside 1 to 150 is where the presenter stops.
FrameDecoding decodeFrame(const LessonRecords& records, long header);

// ---- What the lines mean

// The lines first..last that are not empty.
std::vector<std::string_view> answerLines(const Frame& frame, int first, int last);

// Lines base + 1 to base + 8.
struct FeedbackBlockLines {
  int base = 0;
  std::string_view highlight, music, advanced, branch, finish;
  std::array<std::string_view, FEEDBACK_TEXT_LINES> text{};
};
FeedbackBlockLines feedbackBlock(const Frame& frame, int base);
// The frame's blocks, in the order of feedbackBlocksOf.
std::vector<FeedbackBlockLines> feedbackBlocks(const Frame& frame);

// Hint n (1 or 2) of the requested (97-102) or automatic (105-110) kind: its three lines.
std::array<std::string_view, HINT_LINES> hintLines(const Frame& frame, bool automatic, int n);

// The Advanced line of each feedback block that sets one.
std::vector<std::string_view> advancedLines(const Frame& frame);

}  // namespace ks

namespace ks::lesson {

struct LessonSettings;

// The records of a frame as the compiler writes them: a text-form header, each line that is
// not empty, and "gen". Decoding them gives the frame again.
std::string encodeFrame(const Frame& frame, const LessonSettings& settings);

}  // namespace ks::lesson
