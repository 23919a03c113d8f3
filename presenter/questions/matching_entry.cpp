// The items of a matching frame and the prompt that names the one the next letter answers.
#include <algorithm>
#include <array>

#include "platform/dos/number_format.h"
#include "presenter/core/presenter.h"
#include "presenter/questions/judges.h"
#include "presenter/questions/question_lines.h"

namespace ks {
namespace {

// A key line that is empty or a single blank ends the items; one that starts with a blank but
// holds more is an item whose key letter is a blank, which no entry can match.
bool endsTheItems(const std::string& line) { return line.empty() || line == " "; }

}  // namespace

std::string matchingKeyOf(std::span<const std::string> keyLines) {
  std::string key;
  for (const std::string& line : keyLines.first(std::min<std::size_t>(keyLines.size(), MAX_MATCHING_ITEMS))) {
    if (endsTheItems(line)) break;
    key += line.front();
  }
  return key;
}

void prepareMatching(Presenter& p) {
  QuestionState& question = p.question;
  const FrameSlot& frame = p.shownSlot();
  std::array<std::string, MAX_MATCHING_ITEMS> keyLines;
  for (int item = 1; item <= MAX_MATCHING_ITEMS; ++item)
    keyLines[static_cast<std::size_t>(item - 1)] = frame.line(MATCHING_KEY_FIRST_LINE + item - 1);
  question.matchingKey = matchingKeyOf(keyLines);
  question.itemCount = static_cast<int>(question.matchingKey.size());
}

std::string matchingPromptText(std::string_view rankingLine, int item) {
  const std::string_view words =
      rankingLine.empty() || rankingLine == " " ? "Which letter matches Item # " : "Enter the letter which ranks # ";
  return std::string(words) + printNumber(item);
}

void matchingItemPrompt(Presenter& p) {
  writeAt(p, MATCHING_PROMPT_ROW, p.handover.messageColumn,
          matchingPromptText(p.shownSlot().line(RANKING_LINE), p.question.itemsDone + 1));
}

}  // namespace ks
