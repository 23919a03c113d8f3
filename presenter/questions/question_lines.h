#pragma once
// The frame lines and screen rows of answer frames.
namespace ks {

// Frame lines.
constexpr int RIGHT_ANSWER_FIRST_LINE = 16;  // question: right answers 16-19; true/false: set is "true"
constexpr int RIGHT_ANSWER_LAST_LINE = 19;
constexpr int TRUE_FALSE_KEY_LINE = 16;
constexpr int TRUE_FALSE_DEFECT_LINE = 19;   // empty too: the frame has no key
constexpr int MATCHING_KEY_FIRST_LINE = 16;  // matching: one key line per item
constexpr int MAX_MATCHING_ITEMS = 6;
constexpr int PASS_MARK_LINE = 22;
constexpr int RANKING_LINE = 23;
constexpr int CORRECT_ANSWERS_LINE = 40;
constexpr int DELETE_LIST_LINE = 93;
constexpr int KEEP_BLANKS_LINE = 94;
constexpr int KEEP_CASE_LINE = 103;  // matching: the highest letter
constexpr int NOT_COUNTED_LINE = 104;

// Feedback block bases: a block is lines base + 1 to base + 8.
constexpr int RIGHT_BLOCK = 23;
constexpr int FINAL_BLOCK = 31;
constexpr int WRONG_BLOCK = 45;  // also the first anticipated-wrong block of a question frame

constexpr int wrongAnswerLine(int m) { return 13 * m + 28; }   // m = 1..4: 41, 54, 67, 80
constexpr int wrongAnswerBlock(int m) { return 13 * m + 32; }  // 45, 58, 71, 84
constexpr int ANTICIPATED_WRONG_LINES = 4;

// Screen rows.
constexpr int MATCHING_PROMPT_ROW = 14;
constexpr int ANSWER_ROW = 16;
constexpr int FEEDBACK_FIRST_ROW = 17;
constexpr int FEEDBACK_LAST_ROW = 23;
constexpr int CORRECT_ANSWERS_ROW = 21;
constexpr int MOVED_ANSWER_ROW = 23;  // also the matching letters so far
constexpr int STATUS_ROW = 25;

}  // namespace ks
