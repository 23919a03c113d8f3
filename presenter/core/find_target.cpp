/*
 * Follows the target in the flow state, trying its meanings in a fixed order: a bare skip, a
 * return, the end, a label of the index, the demo control, and last the complaint. The order
 * matters: a label named "demo" hides the demo control, which is reached only when the index has
 * labels.
 */
#include "presenter/core/flow_commands.h"
#include "presenter/core/presenter.h"
#include "presenter/demo/demo_flow.h"
#include "presenter/questions/question_lines.h"
#include "presenter/records/leave_lesson.h"

namespace ks {
namespace {

constexpr int AFTER_MESSAGE_ROW = 20;

bool reviewing(const Presenter& p) { return p.history.historyTop > p.history.historyCur; }

// One return point is kept, so a second jump replaces the first.
void jumpTo(Presenter& p, long labelRecord) {
  FlowState& flow = p.flow;
  flow.branchState = BRANCH_FOUND;
  p.loader.loadSlot = 0;
  p.loader.endReached = false;
  flow.questionDone = false;
  flow.askAgain = false;
  // The pointer is left one record before the label: 40 gives 39.
  p.loader.recordPointer = labelRecord - 1;
  flow.returnPoint = p.display.shownFrameStart;
  flow.returnSet = true;
}

void demoTarget(Presenter& p) {
  runDemoControl(p);
  if (p.demo.demoPlaying || p.demo.demoPreparing) {
    restartLesson(p);
  } else {
    p.flow.branchState = NO_BRANCH;
    p.flow.askAgain = true;
    p.flow.questionDone = false;
  }
  p.flow.returnSet = false;
}

void notFound(Presenter& p) {
  // An older page is only being looked at: its targets are not followed and not complained of.
  if (reviewing(p)) {
    p.flow.returnSet = false;
    return;
  }
  p.status.statusMessage = "Oops!  No " + p.flow.targetLabel + " found";
  // A target written with "!" has set the skip; left on, it would make the next prompt return at
  // once.
  p.continuePrompt.skipContinue = false;
  p.status.statusRow = STATUS_ROW;
  clearStatusRow(p);
  alert(p);
  pauseThreeSeconds(p);
  p.pc.console.locate(AFTER_MESSAGE_ROW, p.handover.messageColumn);
}

}  // namespace

void findTarget(Presenter& p) {
  LocationMark here(p.errors.location, Location::FindTarget);
  FlowState& flow = p.flow;
  const std::string& target = flow.targetLabel;
  // A bare "!" only passes over the continue prompt.
  if (target.empty() && p.continuePrompt.skipContinue) {
    flow.returnSet = false;
    return;
  }
  // Without a valid return point these words fall through and are looked up as labels.
  if ((target == "rt" || target == "return") && flow.returnSet) {
    restartLesson(p);
    // Set after the restart, which would otherwise leave the lesson at its first record.
    p.loader.recordPointer = flow.returnPoint;
    flow.returnSet = false;
    return;
  }
  if (target == "end") leaveLesson(p);
  flow.branchState = NO_BRANCH;
  if (!p.index.haveLabels) {
    // With nothing to jump to, the frame is simply over.
    flow.questionDone = true;
    flow.askAgain = false;
    notFound(p);
    return;
  }
  if (const auto record = findLabel(p, target)) {
    jumpTo(p, *record);
    return;
  }
  if (target == "demo") {
    demoTarget(p);
    return;
  }
  notFound(p);
}

}  // namespace ks
