#pragma once
// The frames seen, in order, for paging back with PgUp, PgDn, Home and End.
#include <array>

namespace ks {

constexpr int HISTORY_ENTRIES = 121;

struct ReviewHistory {
  std::array<long, HISTORY_ENTRIES> historyTable{};  // entry i: the frameStart of the i-th frame seen
  int historyTop = 0;  // the newest entry; 0 before the first frame
  int historyCur = 0;  // the entry on the screen; below historyTop while reviewing

  long& entry(int i) { return historyTable[static_cast<std::size_t>(i - 1)]; }
};

struct Presenter;

// Appends the shown frame unless a page key brought it.
void recordPage(Presenter& p);
// Drops the oldest entry when there are 121, then counts the shown frame by its type.
void trimHistory(Presenter& p);
// Moves historyCur for the page key just read.
void turnPage(Presenter& p);
// On a text frame, moves the page for a page key when the move is possible.
bool pageMoveFromPrompt(Presenter& p);
// Makes the frame cycle reload the frame of historyCur.
void goToPage(Presenter& p);
void clearHistory(Presenter& p);

}  // namespace ks
