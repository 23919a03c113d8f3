#pragma once
// The alert line and the status rows (24 and 25) under the frame.
#include <string>

namespace ks {

struct StatusLine {
  int statusRow = 25;
  std::string statusMessage;
  std::string pendingMusic;  // plays instead of the next alert's beep
};

struct Presenter;

// The pending music or the beep, then statusMessage in reverse video on statusRow.
void alert(Presenter& p);
// Blanks statusRow but for the 13 columns at the right where the continue prompt stands.
void clearStatusRow(Presenter& p);
// Blanks statusRow across the text width.
void clearStatusRowFull(Presenter& p);
// Waits until the clock's seconds have moved on by 3.
void pauseThreeSeconds(Presenter& p);
// Writes 0 to the run-state byte.
void clearRunState(Presenter& p);

}  // namespace ks
