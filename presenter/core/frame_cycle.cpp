#include "presenter/core/frame_cycle.h"

#include <utility>

#include "presenter/core/flow_commands.h"
#include "presenter/core/presenter.h"
#include "presenter/questions/answer_normaliser.h"
#include "presenter/questions/judges.h"
#include "presenter/questions/question_lines.h"
#include "presenter/records/leave_lesson.h"

namespace ks {
namespace {

// What follows the frame on the screen.
enum class Next { NewFrame, Advance };

bool bothSlotsEmpty(const Loader& loader) { return loader.loadSlot == 0 && loader.showSlot == 0; }

// Start, jump or page key: the frame is read into slot 1 before it can be shown.
void loadIntoEmptySlots(Presenter& p) {
  Loader& loader = p.loader;
  loader.loadSlot = 1;
  loadFrame(p);
  if (loader.firstLoad == 2) leaveLesson(p);
  // A jump to a label that stands at the end marker finds no frame there: the lesson is over,
  // rather than a frame left over in the slot being shown again.
  if (loader.firstLoad == 0 && loader.endReached) leaveLesson(p);
  loader.firstLoad = 0;
  loader.loadSlot = 2;
  loader.showSlot = 1;
}

bool countedFrame(const FrameSlot& shown) {
  return !(shown.frameType == QUESTION_FRAME && !shown.line(NOT_COUNTED_LINE).empty());
}

// The top of the cycle, for each new frame and each reload.
void showNextFrame(Presenter& p) {
  Loader& loader = p.loader;
  clearQuestionState(p);
  p.flow.askAgain = false;
  p.flow.questionDone = false;
  p.flow.branchState = NO_BRANCH;
  if (bothSlotsEmpty(loader)) loadIntoEmptySlots(p);
  const int type = p.shownSlot().frameType;
  if (type == QUESTION_FRAME || type == TRUE_FALSE_FRAME) countHints(p);
  p.cycle.shownType = type;
  showFrame(p);
  recordPage(p);
  p.entry = AnswerEntry{};
  p.editor.editBuffer.clear();
  readFieldAttributes(p);
  // The next frame is read while the student looks at this one.
  if (!loader.endReached) {
    loadFrame(p);
    p.flow.quitRequested = false;
  }
  p.stats.scoredFrame = countedFrame(p.shownSlot());
  if (p.history.historyCur == p.history.historyTop && !p.keys.pageKey) trimHistory(p);
  if (type == MATCHING_FRAME) {
    p.shownSlot().line(DELETE_LIST_LINE) = std::string(MATCHING_DELETE_LIST);
    prepareMatching(p);
  }
}

void normaliseEntry(Presenter& p) {
  const FrameSlot& shown = p.shownSlot();
  p.question.answerText = normaliseAnswer(p.entry.entryText, p.entry.lowerEntry, normalisationRulesOf(shown, p.loader.caseFolding));
}

void judge(Presenter& p) {
  switch (p.cycle.shownType) {
    case QUESTION_FRAME:
      judgeQuestion(p);
      break;
    case TRUE_FALSE_FRAME:
      judgeTrueFalse(p);
      break;
    default:
      judgeMatching(p);
      break;
  }
}

// An answer frame: entries are read and judged until the frame is over.
Next askQuestion(Presenter& p) {
  FlowState& flow = p.flow;
  for (;;) {
    if (p.cycle.shownType == MATCHING_FRAME) matchingItemPrompt(p);
    flow.askAgain = false;
    flow.questionDone = false;
    readAnswerLine(p);
    if (p.keys.pageKey) goToPage(p);
    if (flow.quitRequested) leaveLesson(p);
    if (flow.branchState != NO_BRANCH) {
      p.loader.showSlot = 0;
      return Next::NewFrame;
    }
    if (flow.askAgain) {
      writeAt(p, ANSWER_ROW, p.screen.textMargin, p.screen.blankLine);
      continue;
    }
    normaliseEntry(p);
    judge(p);
    if (flow.branchState == BRANCH_FOUND) {
      waitToContinue(p);
      flow.branchState = RELOAD_NOW;
    }
    if (flow.branchState == RELOAD_NOW) {
      p.loader.endReached = false;
      return Next::NewFrame;
    }
    if (flow.questionDone) {
      waitToContinue(p);
      return Next::Advance;
    }
    if (!flow.askAgain) return Next::Advance;
  }
}

// The frame read ahead becomes the one shown; after a jump or a page key both slots are empty
// and stay so.
void advance(Presenter& p) {
  Loader& loader = p.loader;
  std::swap(loader.loadSlot, loader.showSlot);
  // The read-ahead met the end marker: the frame just finished was the last one.
  if (loader.endReached) leaveLesson(p);
}

}  // namespace

void frameCycle(Presenter& p) {
  LocationMark here(p.errors.location, Location::FrameCycle);
  for (;;) {
    showNextFrame(p);
    if (p.cycle.shownType == TEXT_FRAME) {
      textFrameBranch(p);
      waitToContinue(p);
      advance(p);
      continue;
    }
    if (askQuestion(p) == Next::Advance) advance(p);
  }
}

}  // namespace ks
