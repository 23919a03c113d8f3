#include <optional>
#include <string_view>

#include "presenter/core/flow_commands.h"
#include "presenter/core/fold_case.h"
#include "presenter/core/presenter.h"
#include "presenter/demo/demo_flow.h"
#include "presenter/questions/judges.h"
#include "presenter/questions/question_lines.h"

namespace ks {
namespace {

constexpr std::string_view LABEL_WORD = " label ";
constexpr std::string_view QUIT_WORDS[] = {"quit", "signoff", "signof", "sign off"};

// Where the target of a typed goto starts (from 1), or nothing when the line is not a goto.
// " label " may stand between the command and the target when it begins within two places of
// where the target would have begun.
std::optional<std::size_t> gotoTargetStart(std::string_view lowerEntry, std::string_view entryText) {
  if (lowerEntry.size() < 4) return std::nullopt;
  std::size_t start = 0;
  if (lowerEntry.starts_with("goto")) {
    start = 6;
  } else if (lowerEntry.starts_with("go to")) {
    start = 7;
  } else {
    return std::nullopt;
  }
  const std::size_t found = lowerEntry.find(LABEL_WORD);
  if (found != std::string_view::npos) {
    const std::size_t at = found + 1;
    if (at + 1 < start || at > start + 2) return std::nullopt;
    start = at + LABEL_WORD.size();
  }
  if (entryText.size() < start) return std::nullopt;
  return start;
}

// A frame the student leaves by a command is taken out of the count of frames shown.
void uncountShownFrame(Presenter& p) {
  if (p.stats.scoredFrame) --p.stats.counters[p.cycle.shownType];
}

void askAgain(Presenter& p) {
  p.flow.branchState = NO_BRANCH;
  p.flow.askAgain = true;
  p.flow.questionDone = false;
}

bool demoOn(const Presenter& p) { return p.demo.demoPlaying || p.demo.demoPreparing; }

// The targets with a meaning of their own when typed; true when one was handled.
bool specialTarget(Presenter& p) {
  if (p.flow.targetLabel == "demo") {
    runDemoControl(p);
    if (demoOn(p)) {
      restartLesson(p);
    } else {
      askAgain(p);
    }
    return true;
  }
  if (p.flow.targetLabel == "cycle" && p.demo.demoPlaying) {
    restartLesson(p);
    restartDemo(p);
    return true;
  }
  return false;
}

void typedGoto(Presenter& p, std::size_t targetStart) {
  FlowState& flow = p.flow;
  flow.targetLabel = normaliseTarget(p, std::string_view(p.entry.entryText).substr(targetStart - 1));
  if (specialTarget(p)) return;
  // "end" leaves the lesson from inside findTarget; the frame it is typed on is left by a goto
  // all the same and must not count as a question missed.
  if (flow.targetLabel == "end") uncountShownFrame(p);
  findTarget(p);
  if (flow.branchState == NO_BRANCH) {
    flow.askAgain = true;
    flow.questionDone = false;
    return;
  }
  flow.branchState = RELOAD_NOW;
  uncountShownFrame(p);
  flow.returnPoint = p.display.shownFrameStart;
  flow.returnSet = true;
  flow.gotoMessage = "OK.. Going to =>" + flow.targetLabel + "<=";
  p.status.statusRow = STATUS_ROW;
  clearStatusRow(p);
  writeAt(p, STATUS_ROW, p.handover.messageColumn, flow.gotoMessage, LineEnd::Stay);
}

// Letters and digits of the PC character set, the accented letters included: a quit word
// touching one of them is part of a longer word ("equity", "quite", "signoffs").
bool wordCharacter(char c) {
  const auto code = static_cast<unsigned char>(c);
  if ((code >= '0' && code <= '9') || (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z')) return true;
  return (code >= 128 && code <= 154) || (code >= 160 && code <= 165);
}

bool wholeWordAt(std::string_view text, std::size_t at, std::size_t length) {
  const bool startsWord = at == 0 || !wordCharacter(text[at - 1]);
  const bool endsWord = at + length == text.size() || !wordCharacter(text[at + length]);
  return startsWord && endsWord;
}

// A request to stop is one of the quit words standing as a word of its own, so that an answer
// such as "equity" or "not quite sure" is judged like any other.
bool asksToQuit(std::string_view lowerEntry) {
  for (std::string_view word : QUIT_WORDS) {
    for (std::size_t at = lowerEntry.find(word); at != std::string_view::npos; at = lowerEntry.find(word, at + 1))
      if (wholeWordAt(lowerEntry, at, word.size())) return true;
  }
  return false;
}

}  // namespace

void readAnswerLine(Presenter& p) {
  LocationMark here(p.errors.location, Location::AnswerLine);
  AnswerEntry& entry = p.entry;
  p.status.statusRow = STATUS_ROW;
  clearStatusRow(p);
  entry.entryText.clear();
  editAnswer(p);
  entry.entryText = p.editor.editBuffer;
  entry.lowerEntry = foldCase(entry.entryText);
  clearFeedbackArea(p);
  if (entry.lowerEntry.empty()) return;
  if (const auto targetStart = gotoTargetStart(entry.lowerEntry, entry.entryText)) {
    typedGoto(p, *targetStart);
    return;
  }
  if (!asksToQuit(entry.lowerEntry)) return;
  p.flow.quitRequested = true;
  uncountShownFrame(p);
}

}  // namespace ks
