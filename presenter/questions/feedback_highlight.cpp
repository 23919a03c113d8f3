#include <algorithm>

#include "presenter/core/presenter.h"
#include "presenter/questions/feedback_block.h"
#include "presenter/questions/highlight_list.h"
#include "presenter/questions/question_screen.h"

namespace ks {
namespace {

// The frame line of the row again, in the item's colours; the answer field on that row comes
// back too, in its own colours, since the line has just covered it.
void showLineAgain(Presenter& p, int row, Colours colours) {
  Console& console = p.pc.console;
  const FrameSlot& frame = p.shownSlot();
  console.setColours(colours.foreground, colours.background);
  if (row < 1 || row > frame.displayRows) return;
  std::string text = frame.line(row);
  const std::size_t width = static_cast<std::size_t>(std::max(p.recordLength() - 2, 0));
  if (text.size() < width) text.resize(width, ' ');
  writeAt(p, row, p.screen.textMargin + 1, text, LineEnd::Stay);
  const AnswerField& field = p.display.field;
  if (row != field.fieldRow) return;
  console.setColours(field.fieldForeground, field.fieldBackground);
  writeAt(p, field.fieldRow, p.screen.textMargin + field.fieldCol, fieldText(p, p.question.answerShown));
}

}  // namespace

void runHighlightList(Presenter& p, std::string_view list) {
  std::size_t position = 0;
  for (;;) {
    const HighlightItem item = parseHighlightItem(list, position);
    if (!item.found) break;
    const Colours colours = highlightColours(p, item.code);
    if (item.isAnswer) {
      p.question.answerHighlight = colours;
    } else {
      showLineAgain(p, item.row, colours);
    }
  }
  normalColours(p);
}

}  // namespace ks
