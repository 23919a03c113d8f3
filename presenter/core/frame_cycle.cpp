#include "presenter/core/frame_cycle.h"

#include <utility>

#include "presenter/core/presenter.h"
#include "presenter/questions/question_lines.h"
#include "presenter/records/return_to_front_end.h"

namespace ks {
namespace {

// The lesson is over: the front end takes over again.
[[noreturn]] void endOfLesson(Presenter& p) { returnToFrontEnd(p); }

void loadFirstSlot(Presenter& p) {
  Loader& loader = p.loader;
  loader.loadSlot = 1;
  loadFrame(p);
  if (loader.firstLoad == 2) endOfLesson(p);
  loader.firstLoad = 0;
  loader.loadSlot = 2;
  loader.showSlot = 1;
}

void showAndReadAhead(Presenter& p) {
  Loader& loader = p.loader;
  p.flow = FlowState{};
  if (loader.loadSlot == 0 && loader.showSlot == 0) loadFirstSlot(p);
  const FrameSlot& shown = p.shownSlot();
  // Frames are shown but not asked yet: an answer frame is passed like a text frame.
  p.cycle.shownType = TEXT_FRAME;
  showFrame(p);
  recordPage(p);
  readFieldAttributes(p);
  if (!loader.endReached) {
    loadFrame(p);
    p.flow.quitRequested = false;
  }
  p.stats.scoredFrame = !(shown.frameType == QUESTION_FRAME && !shown.line(NOT_COUNTED_LINE).empty());
  if (p.history.historyCur == p.history.historyTop && !p.keys.pageKey) trimHistory(p);
}

}  // namespace

void frameCycle(Presenter& p) {
  LocationMark here(p.errors.location, Location::FrameCycle);
  Loader& loader = p.loader;
  for (;;) {
    showAndReadAhead(p);
    waitToContinue(p);
    // The frame read ahead is shown next; after a page move both slots are empty and stay so.
    std::swap(loader.loadSlot, loader.showSlot);
    if (loader.endReached) endOfLesson(p);
  }
}

}  // namespace ks
