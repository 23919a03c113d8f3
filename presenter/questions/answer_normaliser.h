#pragma once
// Brings a student's entry into the form the judges compare: the lesson's case rule, the
// frame's delete characters, and blank removal.
#include <string>
#include <string_view>

namespace ks {

// Matching frames always judge with this delete list: its odd positions delete "&", ".", ",",
// "/", "-" and "#"; the slashes between them only separate.
inline constexpr std::string_view MATCHING_DELETE_LIST = "&/./,///-/#";

// The frame lines and the lesson-wide flag that decide the normal form. The lines are taken as
// the frame holds them: a line is in force when it is not empty and does not start with a blank.
struct NormalisationRules {
  std::string_view deleteList{};  // frame line 93
  std::string_view keepBlanks{};  // frame line 94
  std::string_view keepCase{};    // frame line 103 (in a matching frame, its highest letter)
  bool caseFolding = true;        // off for good once the lesson sets option 4
};

// Gives `answerText` for an entry. `lowerEntry` is `entryText` with A-Z folded to a-z, as the
// answer line reader has already made it.
std::string normaliseAnswer(std::string_view entryText, std::string_view lowerEntry,
                            const NormalisationRules& rules);

}  // namespace ks
