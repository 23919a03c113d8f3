#include "presenter/core/presenter.h"

namespace ks {

// Playback and preparation are not written yet, so neither flag is ever set and these are
// never reached with a demo under way.
std::string nextDemoKey(Presenter& p) { return p.pc.keyboard.waitKey(); }
void demoPromptStarts(Presenter&) {}
void demoRecordEnter(Presenter&) {}
void clearDemoEntryMark(Presenter&) {}

}  // namespace ks
