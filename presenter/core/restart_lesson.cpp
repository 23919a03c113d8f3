/*
 * Rewinds the lesson: with recordPointer 0 the next load begins its search at record 1.
 */
#include "presenter/core/flow_commands.h"
#include "presenter/core/presenter.h"

namespace ks {

void restartLesson(Presenter& p) {
  p.loader.recordPointer = 0;
  p.flow.branchState = BRANCH_FOUND;
  p.loader.loadSlot = 0;
  p.loader.endReached = false;
  p.flow.questionDone = false;
  p.flow.askAgain = false;
}

}  // namespace ks
