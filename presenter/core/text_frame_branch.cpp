/*
 * Gives a text frame its own branch: the target line is normalised, looked up, and showSlot is
 * zeroed if a branch results.
 */
#include "presenter/core/flow_commands.h"
#include "presenter/core/presenter.h"

namespace ks {

void textFrameBranch(Presenter& p) {
  // Set ahead of the early returns, so a frame without a target is done too.
  p.flow.questionDone = true;
  const std::string& line = p.shownSlot().line(TEXT_FRAME_TARGET_LINE);
  if (line.empty()) return;
  p.flow.targetLabel = normaliseTarget(p, line);
  if (p.flow.targetLabel.empty()) return;
  findTarget(p);
  if (p.flow.branchState != NO_BRANCH) p.loader.showSlot = 0;
}

}  // namespace ks
