#pragma once
// Where the answer editor, the continue prompt and the flow commands meet the demonstrations:
// the demo control that the target "demo" runs, the restart of a looping demo, and the recorder
// that notes each input while a demo is prepared.
#include <string_view>

namespace ks {

inline constexpr std::string_view DEMO_KEY_REFUSED_TEXT = "Not a valid character for Demo Input";
inline constexpr std::string_view DEMO_PROMPT_KEY_REFUSED_TEXT = "Not a valid key in preparing DEMO";

struct Presenter;

// The menus of the target "demo": leaves with playback or preparation on, or both off; the demo
// file is open for reading or writing accordingly.
void runDemoControl(Presenter& p);
// Playback starts again from the demo file's first entry.
void restartDemo(Presenter& p);
// File 2, the demo file, when one is open.
void closeDemoFile(Presenter& p);

// The recorder, while a demo is prepared: an input begins; one of its keys, the last one read
// (false: the key cannot be recorded and must not be acted on); the input ends and its entry is
// written.
void startDemoEntry(Presenter& p);
bool recordDemoKey(Presenter& p);
void finishDemoEntry(Presenter& p);

}  // namespace ks
