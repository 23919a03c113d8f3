#pragma once
// The words of the lesson source that the parser reads and the writer writes.
#include <array>
#include <string_view>

#include "lesson/lesson_plan.h"

namespace ks::lesson {

struct FrameKindWord {
  std::string_view word;
  int frameType;
};

// The first word of each type is the one the writer uses; the short ones are the lesson
// keywords the system itself uses for the kinds.
constexpr std::array<FrameKindWord, 7> FRAME_KIND_WORDS = {{
    {"question", QUESTION_FRAME},
    {"truefalse", TRUE_FALSE_FRAME},
    {"matching", MATCHING_FRAME},
    {"text", TEXT_FRAME},
    {"ques", QUESTION_FRAME},
    {"tf", TRUE_FALSE_FRAME},
    {"match", MATCHING_FRAME},
}};

constexpr std::string_view frameKindWord(int frameType) {
  for (const auto& kind : FRAME_KIND_WORDS) {
    if (kind.frameType == frameType) return kind.word;
  }
  return {};
}

}  // namespace ks::lesson
