#pragma once
// The layout of a lesson's two files, NAME.CBT and NAME.NDX, written once: the records, the
// marks and numbers that tell them apart, the frame kinds, the options and what each frame line
// means. The presenter's loader, the compiler and dumper, the check and the Author all read the
// files by these names; none of them knows a byte position or a number of its own.
//
//   NAME.NDX   record 1, the header: label count (bytes 0-1), label field length (2-3), the
//              terminator (59), the lesson's record length W (60-61); then from record 2 the
//              label entries, each the label field and the record number of its frame, as many
//              to a 128-byte record as fit.
//   NAME.CBT   records of W bytes: "r=" registration, "//eof" end, "mc kind " text-form headers,
//              "gen" end of a frame or option block, and numbered records (a 16-bit number, then
//              text up to the terminator): 1-150 a frame line or an option, 1001-4999 a frame
//              header with its line (type * 1000 + line), 5001-5999 an option block's header
//              with its option.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ks {

// ---- NAME.NDX

constexpr int INDEX_RECORD_LENGTH = 128;
// Positions in the header record, from 0; the numbers are 16-bit, low byte first.
constexpr std::size_t INDEX_LABEL_COUNT_AT = 0;
constexpr std::size_t INDEX_LABEL_FIELD_AT = 2;
constexpr std::size_t INDEX_TERMINATOR_AT = 59;
constexpr std::size_t INDEX_WIDTH_AT = 61;
constexpr int LABEL_RECORD_NUMBER_LENGTH = 2;  // after each label field
constexpr int MAX_LABELS = 130;                // the presenter reads no more entries
constexpr int MAX_ENTRIES_PER_RECORD = 42;     // a label field under 1 byte gives more
constexpr int MAX_LABEL_FIELD = INDEX_RECORD_LENGTH - LABEL_RECORD_NUMBER_LENGTH;  // one entry a record
// The 16-bit number at a byte position of the index (from 0); 0 past its end.
constexpr int indexNumberAt(std::span<const std::uint8_t> index, std::size_t at) {
  if (at + 1 >= index.size()) return 0;
  return static_cast<std::int16_t>(index[at] | (index[at + 1] << 8));
}
// A label entry: the field, then the record number; entries run on from record 2.
constexpr int labelEntryLength(int fieldLength) { return fieldLength + LABEL_RECORD_NUMBER_LENGTH; }
constexpr int labelEntriesPerRecord(int fieldLength) { return INDEX_RECORD_LENGTH / labelEntryLength(fieldLength); }
// Where entry k (from 0) starts in the index, for a field that gives each record an entry.
constexpr std::size_t labelEntryAt(std::size_t k, int fieldLength) {
  const auto perRecord = static_cast<std::size_t>(labelEntriesPerRecord(fieldLength));
  return (1 + k / perRecord) * INDEX_RECORD_LENGTH + (k % perRecord) * static_cast<std::size_t>(labelEntryLength(fieldLength));
}
// The label that ends the presenter's reading of the index.
inline constexpr std::string_view END_LABEL = "end";

// ---- NAME.CBT

constexpr int MAX_LESSON_RECORD_LENGTH = 128;
constexpr int DEFAULT_LESSON_RECORD_LENGTH = 80;
// The record length the presenter reads from a stored width: 0 or less, or above 128, is 80.
constexpr int effectiveWidth(int storedWidth) {
  return storedWidth <= 0 || storedWidth > MAX_LESSON_RECORD_LENGTH ? DEFAULT_LESSON_RECORD_LENGTH : storedWidth;
}

// A numbered record: its number in the first two bytes (16-bit, low byte first), then its text.
constexpr int RECORD_NUMBER_LENGTH = 2;

inline constexpr std::string_view REGISTRATION_MARK = "r=";  // and the record file's name
inline constexpr std::string_view END_MARKER = "//eof";
inline constexpr std::string_view END_OF_BLOCK_MARK = "gen";
inline constexpr std::string_view HEADER_MARK = "mc ";       // and the kind, bytes 3 to 7
inline constexpr std::string_view HEADER_MARK_READ = "mc";   // what the presenter looks at
constexpr std::size_t HEADER_KIND_AT = 3;
constexpr std::size_t HEADER_KIND_LENGTH = 5;
inline constexpr std::string_view OPTION_BLOCK_KIND = "cfmx ";
inline constexpr std::string_view TRUE_FALSE_KIND = "tf ";   // the presenter reads 3 bytes of it
// The record file's name in a registration record: the first field after the mark, up to 12
// characters.
constexpr std::size_t REGISTRATION_NAME_LENGTH = 12;

enum FrameType : int { QUESTION_FRAME = 1, TRUE_FALSE_FRAME = 2, MATCHING_FRAME = 3, TEXT_FRAME = 4 };
constexpr int FRAME_TYPES = 4;

// The kinds of a text-form header by frame type, as the compiler writes them (index 0: the option
// block).
inline constexpr std::array<std::string_view, FRAME_TYPES + 1> HEADER_KINDS = {"cfmx ", "ques ", "tf   ", "match", "text "};

// Screen rows a frame of a type shows: 15 for questions and true/false, 12 for matching, 24 for
// text.
inline constexpr std::array<int, FRAME_TYPES + 1> DISPLAY_ROWS = {0, 15, 15, 12, 24};
constexpr int displayRowsOf(int frameType) {
  return frameType >= 1 && frameType <= FRAME_TYPES ? DISPLAY_ROWS[static_cast<std::size_t>(frameType)] : 0;
}

constexpr int FRAME_LINES = 150;
constexpr int LESSON_OPTIONS = 10;
constexpr int HEADER_NUMBER_STEP = 1000;  // a header is numbered type * 1000 + its line
constexpr int OPTION_BLOCK_BASE = 5000;   // an option block's header: 5000 + its option

constexpr int headerNumber(int frameType, int line) { return HEADER_NUMBER_STEP * frameType + line; }
constexpr int optionBlockNumber(int option) { return OPTION_BLOCK_BASE + option; }
// Above this a number is a header or a mark: it ends a frame's lines and an option block.
constexpr bool endsBlock(int number) { return number > HEADER_NUMBER_STEP; }
// The frame type of a header number, 1001..4999 but the multiples of 1000; 0 for any other.
constexpr int headerType(int number) {
  if (number <= HEADER_NUMBER_STEP || number >= OPTION_BLOCK_BASE || number % HEADER_NUMBER_STEP == 0) return 0;
  return number / HEADER_NUMBER_STEP;
}
constexpr int headerLine(int number) { return number % HEADER_NUMBER_STEP; }
constexpr bool isOptionBlockNumber(int number) {
  return number > OPTION_BLOCK_BASE && number < OPTION_BLOCK_BASE + HEADER_NUMBER_STEP;
}
constexpr int optionOf(int optionBlockNumberRead) { return optionBlockNumberRead - OPTION_BLOCK_BASE; }

// The frame type of a text-form header's kind (bytes 3 to 7); 0 for none (the option block's
// kind too).
constexpr int textFormType(std::string_view kind) {
  if (kind.substr(0, TRUE_FALSE_KIND.size()) == TRUE_FALSE_KIND) return TRUE_FALSE_FRAME;
  if (kind == HEADER_KINDS[QUESTION_FRAME]) return QUESTION_FRAME;
  if (kind == HEADER_KINDS[MATCHING_FRAME]) return MATCHING_FRAME;
  if (kind == HEADER_KINDS[TEXT_FRAME]) return TEXT_FRAME;
  return 0;
}

// The number of a numbered record.
constexpr int recordNumberOf(std::string_view record) {
  if (record.size() < static_cast<std::size_t>(RECORD_NUMBER_LENGTH)) return 0;
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(record[0]) | (static_cast<std::uint8_t>(record[1]) << 8));
}

// What a record of the lesson file is.
enum class RecordKind {
  Registration,    // "r="
  EndOfLesson,     // "//eof"
  EndOfBlock,      // "gen"
  TextHeader,      // "mc" and a frame kind
  OptionsHeader,   // "mc cfmx", or 5001..5999
  NumberedHeader,  // 1001..4999 but the multiples of 1000
  Line,            // any other number: a frame line or an option when 1..150
  Unknown,         // "mc" and a kind that is none
};

struct RecordRead {
  RecordKind kind = RecordKind::Unknown;
  int frameType = 0;  // headers
  int number = 0;     // Line: its number; NumberedHeader: its line; OptionsHeader (numbered): its option
};

// Reads a record as the presenter's header search does: the marks first, then the number. A
// record shorter than a mark and its kind is read as if blanks followed it.
constexpr RecordRead readRecordKind(std::string_view record) {
  if (record.starts_with(REGISTRATION_MARK)) return {RecordKind::Registration};
  if (record.starts_with(END_MARKER)) return {RecordKind::EndOfLesson};
  if (record.starts_with(END_OF_BLOCK_MARK)) return {RecordKind::EndOfBlock};
  if (record.starts_with(HEADER_MARK_READ)) {
    std::array<char, HEADER_KIND_LENGTH> kind{' ', ' ', ' ', ' ', ' '};
    for (std::size_t i = 0; i < HEADER_KIND_LENGTH && HEADER_KIND_AT + i < record.size(); ++i) kind[i] = record[HEADER_KIND_AT + i];
    const std::string_view read(kind.data(), kind.size());
    if (read == OPTION_BLOCK_KIND) return {RecordKind::OptionsHeader};
    const int type = textFormType(read);
    return type == 0 ? RecordRead{RecordKind::Unknown} : RecordRead{RecordKind::TextHeader, type};
  }
  const int number = recordNumberOf(record);
  if (isOptionBlockNumber(number)) return {RecordKind::OptionsHeader, 0, optionOf(number)};
  if (const int type = headerType(number)) return {RecordKind::NumberedHeader, type, headerLine(number)};
  return {RecordKind::Line, 0, number};
}

// A numbered record's text: after its number, up to the first terminator or the record's end.
constexpr std::string_view recordTextOf(std::string_view record, char terminator) {
  if (record.size() <= static_cast<std::size_t>(RECORD_NUMBER_LENGTH)) return {};
  const std::string_view text = record.substr(RECORD_NUMBER_LENGTH);
  return text.substr(0, text.find(terminator));
}

// ---- Options (the option block, before the first frame; in force for the whole lesson)

constexpr int CASE_OPTION = 4;         // set: answers keep their case for the whole lesson
constexpr int NO_SUMMARY_OPTION = 10;  // starting with "x": no summary at the lesson's end

// A line or option is set when it is not empty and does not start with a blank.
constexpr bool isSet(std::string_view text) { return !text.empty() && text.front() != ' '; }

// ---- Frame lines

// Question frames: right answers 16-19; true/false: 16 set is "true", 19 empty too: no key.
constexpr int RIGHT_ANSWER_FIRST_LINE = 16;
constexpr int RIGHT_ANSWER_LAST_LINE = 19;
constexpr int TRUE_FALSE_KEY_LINE = 16;
constexpr int TRUE_FALSE_DEFECT_LINE = 19;
constexpr int MATCHING_KEY_FIRST_LINE = 16;  // matching: one key line per item
constexpr int MAX_MATCHING_ITEMS = 6;
constexpr int PASS_MARK_LINE = 22;
constexpr int RANKING_LINE = 23;
constexpr int TEXT_FRAME_TARGET_LINE = 25;   // a text frame's branch
constexpr int CORRECT_ANSWERS_LINE = 40;
constexpr int DELETE_LIST_LINE = 93;
constexpr int KEEP_BLANKS_LINE = 94;
constexpr int KEEP_CASE_LINE = 103;  // matching: the highest letter
constexpr int NOT_COUNTED_LINE = 104;
constexpr int FIELD_ATTRIBUTES_LINE = 111;  // the answer field's place and colours

// Feedback blocks: a block is lines base + 1 to base + 8.
constexpr int RIGHT_BLOCK = 23;
constexpr int FINAL_BLOCK = 31;
constexpr int WRONG_BLOCK = 45;  // also the first anticipated-wrong block of a question frame
constexpr int ANTICIPATED_WRONG_LINES = 4;
constexpr int wrongAnswerLine(int m) { return 13 * m + 28; }   // m = 1..4: 41, 54, 67, 80
constexpr int wrongAnswerBlock(int m) { return 13 * m + 32; }  // 45, 58, 71, 84
// A block's lines, from its base.
constexpr int HIGHLIGHT_LINE = 1;
constexpr int MUSIC_LINE = 2;
constexpr int ADVANCED_LINE = 3;
constexpr int BRANCH_LINE = 4;
constexpr int FINISH_LINE = 5;
constexpr int FEEDBACK_TEXT_LINE = 6;  // lines 6 to 8
constexpr int FEEDBACK_TEXT_LINES = 3;
constexpr int ADVANCED_COMMAND_LENGTH = 10;  // of an Advanced line, what the presenter reads

// The feedback blocks a frame of a type has: a question frame its right, final and four
// anticipated-wrong blocks; true/false and matching frames a right and a wrong block.
inline constexpr std::array<int, 6> QUESTION_FEEDBACK_BLOCKS = {RIGHT_BLOCK, FINAL_BLOCK, wrongAnswerBlock(1),
                                                       wrongAnswerBlock(2), wrongAnswerBlock(3), wrongAnswerBlock(4)};
inline constexpr std::array<int, 2> OTHER_FEEDBACK_BLOCKS = {RIGHT_BLOCK, WRONG_BLOCK};
constexpr std::span<const int> feedbackBlocksOf(int frameType) {
  if (frameType == QUESTION_FRAME) return QUESTION_FEEDBACK_BLOCKS;
  if (frameType == TRUE_FALSE_FRAME || frameType == MATCHING_FRAME) return OTHER_FEEDBACK_BLOCKS;
  return {};
}

// Hints: two the student asks for (question and true/false frames), lines 97-99 and 100-102;
// two a question frame gives by itself, lines 105-107 and 108-110.
constexpr int REQUESTED_HINT_LINE = 97;
constexpr int AUTOMATIC_HINT_LINE = 105;
constexpr int HINT_LINES = 3;
constexpr int HINTS_PER_KIND = 2;

}  // namespace ks
