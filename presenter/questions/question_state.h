#pragma once
// What the presenter knows about the question on the screen: the matching items and letters so
// far, the hints given, the feedback rows used, and the texts of the entry being judged. Cleared
// each time a new frame is shown.
#include <array>
#include <optional>
#include <string>

#include "presenter/core/frame_display.h"

namespace ks {

enum HintKind : int { REQUESTED_HINT = 0, AUTOMATIC_HINT = 1 };

struct HintCounts {
  int hintsAvailable = 0;       // hints the frame holds, by their first lines
  int hintsGiven = 0;           // asked for so far; grows also when none is left
  bool hintsExhausted = false;  // a hint was wanted and none was left
};

struct QuestionState {
  // Matching frames.
  int itemCount = 0;
  std::string matchingKey;   // the right letter of each item
  std::string lettersSoFar;  // every letter accepted for this frame, in order
  int itemsDone = 0;         // the length of lettersSoFar
  int itemsRight = 0;

  std::array<HintCounts, 2> hints{};  // by HintKind

  // The judgement of one entry (the entry itself is the presenter's AnswerEntry).
  std::string answerText;   // the entry normalised: what the judges compare
  std::string answerShown;  // shown again after judging: the entry, or a matching frame's letters
  int feedbackRowOffset = 0;
  int blockBase = 0;
  bool finishSeen = false;
  std::optional<Colours> answerHighlight;

  HintCounts& hint(HintKind kind) { return hints[static_cast<std::size_t>(kind)]; }
};

}  // namespace ks
