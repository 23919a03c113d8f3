#pragma once
// The texts of one entry on an answer frame, from the editor to the judges.
#include <string>

namespace ks {

struct AnswerEntry {
  std::string entryText;    // as the editor returns it: trailing blanks cut, a blank field is one blank
  std::string lowerEntry;   // entryText with A-Z folded to a-z
  std::string answerText;   // entryText after the lesson's and the frame's normalisation
  std::string answerShown;  // what judging shows again of the answer
};

}  // namespace ks
