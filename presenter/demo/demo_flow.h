#pragma once
// Where the answer editor and the flow commands meet the demonstrations: the demo control that
// the target "demo" runs, the restart of a looping demo, and the recorder that notes each
// answer while a demo is prepared.
#include <string_view>

namespace ks {

inline constexpr std::string_view DEMO_KEY_REFUSED_TEXT = "Not a valid character for Demo Input";

struct Presenter;

// The menus of the target "demo": leaves with playback or preparation on, or both off.
void runDemoControl(Presenter& p);
// Playback starts again from the demo file's first entry.
void restartDemo(Presenter& p);
// The demo file (file 2), when one is open.
void closeDemoFile(Presenter& p);

// The recorder, while a demo is prepared: an input begins, one of its keys (false: the key
// cannot be recorded and must not be acted on), the input ends.
void startDemoEntry(Presenter& p);
bool recordDemoKey(Presenter& p);
void finishDemoEntry(Presenter& p);

}  // namespace ks
