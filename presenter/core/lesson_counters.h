#pragma once
// The seventeen counters of one presenter run.
#include <array>
#include <cstdint>

namespace ks {

enum Counter : int {
  SHOWN_QUESTION = 1,
  SHOWN_TRUE_FALSE = 2,
  SHOWN_MATCHING = 3,
  SHOWN_TEXT = 4,
  LESSONS_FINISHED = 5,
  QUESTION_RIGHT = 6,
  QUESTION_WRONG = 7,
  QUESTION_UNANTICIPATED = 8,
  QUESTION_GIVEN_UP = 9,
  SPARE_10 = 10,
  SPARE_11 = 11,
  MATCHING_RIGHT = 12,
  MATCHING_WRONG = 13,
  DEFECT_COUNT = 14,
  TRUE_FALSE_RIGHT = 15,
  TRUE_FALSE_WRONG = 16,
  SPARE_17 = 17,
};

constexpr int COUNTERS = 17;

struct LessonCounters {
  std::array<std::int16_t, COUNTERS> counts{};

  std::int16_t& operator[](int counter) { return counts[static_cast<std::size_t>(counter - 1)]; }
  std::int16_t operator[](int counter) const { return counts[static_cast<std::size_t>(counter - 1)]; }
};

struct Statistics {
  LessonCounters counters;
  bool scoredFrame = true;  // the frame on the screen counts
};

struct Presenter;

// Adds 1 to counter k: always for 5, 9, 14 and 17, otherwise only while scoredFrame.
void bumpCounter(Presenter& p, int counter);

}  // namespace ks
