#pragma once
// How the current frame ends: a branch, the same question again, or done.
namespace ks {

enum BranchState : int { NO_BRANCH = 0, BRANCH_FOUND = 1, RELOAD_NOW = 2 };

struct FlowState {
  int branchState = NO_BRANCH;
  bool askAgain = false;
  bool questionDone = false;
  bool quitRequested = false;
};

}  // namespace ks
