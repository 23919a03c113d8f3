#pragma once
// The screen rows of answer frames.
#include "lesson/lesson_format.h"

namespace ks {

// The frame lines are the lesson's (lesson/lesson_format.h).
// Screen rows.
constexpr int MATCHING_PROMPT_ROW = 14;
constexpr int ANSWER_ROW = 16;
constexpr int FEEDBACK_FIRST_ROW = 17;
constexpr int FEEDBACK_LAST_ROW = 23;
constexpr int CORRECT_ANSWERS_ROW = 21;
constexpr int MOVED_ANSWER_ROW = 23;  // also the matching letters so far
constexpr int STATUS_ROW = 25;

}  // namespace ks
