// Stand-ins until demonstrations are written: the target "demo" leaves playback and preparation
// off, so the flow commands ask the question again, and no demo file is ever open.
#include "presenter/demo/demo_flow.h"

namespace ks {

void runDemoControl(Presenter&) {}
void restartDemo(Presenter&) {}
void closeDemoFile(Presenter&) {}
void startDemoEntry(Presenter&) {}
bool recordDemoKey(Presenter&) { return true; }
void finishDemoEntry(Presenter&) {}

}  // namespace ks
