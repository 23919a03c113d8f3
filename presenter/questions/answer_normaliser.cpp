#include "presenter/questions/answer_normaliser.h"

#include <algorithm>

namespace ks {
namespace {

constexpr char BLANK = ' ';

bool lineIsSet(std::string_view line) { return !line.empty() && line.front() != BLANK; }

// Only the odd positions (1, 3, 5 ...) name delete characters; a blank there ends the list.
void applyDeleteList(std::string& answer, std::string_view deleteList) {
  for (std::size_t i = 0; i < deleteList.size(); i += 2) {
    const char c = deleteList[i];
    if (c == BLANK) return;
    std::erase(answer, c);
  }
}

}  // namespace

std::string normaliseAnswer(std::string_view entryText, std::string_view lowerEntry,
                            const NormalisationRules& rules) {
  const bool fold = rules.caseFolding && !lineIsSet(rules.keepCase);
  std::string answer(fold ? lowerEntry : entryText);
  // Deletions run on the folded text, so an upper-case delete character does nothing while
  // the lesson folds case; lessons were written against that order.
  if (lineIsSet(rules.deleteList)) applyDeleteList(answer, rules.deleteList);
  if (!lineIsSet(rules.keepBlanks)) std::erase(answer, BLANK);
  return answer;
}

}  // namespace ks
