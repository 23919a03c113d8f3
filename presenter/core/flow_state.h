#pragma once
// How the current frame ends: a branch, the same question again, or done; and where a
// "return" goes back to.
#include <string>

namespace ks {

enum BranchState : int { NO_BRANCH = 0, BRANCH_FOUND = 1, RELOAD_NOW = 2 };

struct FlowState {
  int branchState = NO_BRANCH;
  bool askAgain = false;
  bool questionDone = false;
  bool quitRequested = false;
  std::string targetLabel;  // the target being followed, as normaliseTarget gives it
  long returnPoint = 0;     // shownFrameStart of the frame the last jump was made from
  bool returnSet = false;   // returnPoint is valid
  std::string gotoMessage;  // "OK.. Going to =>" target "<="
};

}  // namespace ks
