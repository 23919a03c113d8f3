#pragma once
// The entry typed on an answer frame, as the answer line reader hands it to the judges.
#include <string>

namespace ks {

struct AnswerEntry {
  std::string entryText;   // as the editor returns it: trailing blanks cut, a blank field is one blank
  std::string lowerEntry;  // entryText with A-Z folded to a-z
};

}  // namespace ks
