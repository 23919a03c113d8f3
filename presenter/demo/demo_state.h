#pragma once
// Demonstrations: recording a student's inputs (preparation) and playing them back. The
// routines below are where the continue prompt and the key reader meet the demo.
#include <string>

namespace ks {

struct DemoState {
  bool playbackOn = false;
  bool preparationOn = false;
  std::string demoFileName;  // d:NAME.DMO
  int demoEntryCount = 0;    // entries written or read since the demo control last ran
};

struct Presenter;

// During playback: the next key of the demo file.
std::string nextDemoKey(Presenter& p);
// During preparation: the continue prompt starts (the recorder notes the time).
void demoPromptStarts(Presenter& p);
// During preparation: the Enter that ends the continue prompt, for the demo file.
void demoRecordEnter(Presenter& p);
// During playback: the next Enter comes from a new line of the demo file.
void clearDemoEntryMark(Presenter& p);

}  // namespace ks
