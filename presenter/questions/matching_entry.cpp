// The items of a matching frame and the prompt that names the one the next letter answers.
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

void prepareMatching(Presenter& p) {
  QuestionState& question = p.question;
  const FrameSlot& frame = p.shownSlot();
  question.itemCount = 0;
  question.matchingKey.clear();
  for (int item = 1; item <= MAX_MATCHING_ITEMS; ++item) {
    const std::string& key = frame.line(MATCHING_KEY_FIRST_LINE + item - 1);
    if (endsTheItems(key)) break;
    question.itemCount = item;
    question.matchingKey += key.front();
  }
}

void matchingItemPrompt(Presenter& p) {
  const std::string& ranking = p.shownSlot().line(RANKING_LINE);
  const std::string_view words =
      ranking.empty() || ranking == " " ? "Which letter matches Item # " : "Enter the letter which ranks # ";
  writeAt(p, MATCHING_PROMPT_ROW, p.handover.messageColumn, std::string(words) + printNumber(p.question.itemsDone + 1));
}

}  // namespace ks
