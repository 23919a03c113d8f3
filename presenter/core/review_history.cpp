/*
 * Keeps the starts of the frames seen as a list counted from 1, with historyCur as the position in
 * it. New frames are appended, page keys move the position, and goToPage has the frame there
 * loaded again. Since recordPage does not check for a full table, trimHistory has to make room
 * before the next append.
 */
#include <algorithm>

#include "presenter/core/presenter.h"

namespace ks {

void recordPage(Presenter& p) {
  if (p.keys.pageKey) return;
  ReviewHistory& history = p.history;
  ++history.historyCur;
  // Appending after paging back drops the newer entries: from 3 of 5, the new frame becomes entry
  // 4 and the top.
  history.historyTop = history.historyCur;
  history.entry(history.historyCur) = p.shownSlot().frameStart;
}

void trimHistory(Presenter& p) {
  ReviewHistory& history = p.history;
  if (history.historyCur == HISTORY_ENTRIES) {
    std::move(history.historyTable.begin() + 1, history.historyTable.end(), history.historyTable.begin());
    history.historyTable.back() = 0;
    // The shown frame moved from entry 121 to 120 with the shift, so both positions follow it.
    history.historyCur = history.historyTop = HISTORY_ENTRIES - 1;
  }
  if (p.stats.scoredFrame) bumpCounter(p, p.shownSlot().frameType);
}

void turnPage(Presenter& p) {
  ReviewHistory& history = p.history;
  const KeyState& keys = p.keys;
  if (keys.pageUpKey) {
    --history.historyCur;
  } else if (keys.pageDownKey) {
    ++history.historyCur;
  } else if (keys.homeKey) {
    history.historyCur = 1;
  } else if (keys.endKey) {
    history.historyCur = history.historyTop;
  }
}

bool pageMoveFromPrompt(Presenter& p) {
  const KeyState& keys = p.keys;
  const ReviewHistory& history = p.history;
  if (!keys.pageKey || p.cycle.shownType != TEXT_FRAME || history.historyTop == 0) return false;
  if (history.historyCur == history.historyTop && keys.pageDownKey) return false;
  if (history.historyCur <= 1 && keys.pageUpKey) return false;
  turnPage(p);
  return true;
}

void goToPage(Presenter& p) {
  p.flow.branchState = RELOAD_NOW;
  p.loader.loadSlot = p.loader.showSlot = 0;
  p.loader.endReached = false;
  p.flow.askAgain = p.flow.questionDone = false;
  // The entry is the record before the header: for a header at record 12 it holds 11, and the
  // loader steps to 12 first.
  p.loader.recordPointer = p.history.entry(p.history.historyCur);
}

void clearHistory(Presenter& p) {
  p.history.historyTable.fill(0);
  p.history.historyCur = p.history.historyTop = 0;
}

}  // namespace ks
