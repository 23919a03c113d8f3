#pragma once
// Pictures on the colour display: the graphics commands of a control file, the display switch
// of a two-display machine, and the way back to the frame.
#include <string>
#include <string_view>

#include "presenter/graphics/control_file.h"

namespace ks {

struct Presenter;

// The graphics message area: rows 23 to 25 of the graphic screen from column 2, BLANK_37 wide.
constexpr int MESSAGE_COLUMN = 2;
constexpr int MESSAGE_WIDTH = 37;

// The R, B and P settings, texts as the commands gave them, checked only at a D. They keep
// their values from one control file to the next for the whole run.
struct GraphicsSettings {
  std::string resolutionSetting;
  std::string backgroundSetting;
  std::string paletteSetting;
  int textColumns = 80;  // the width of the frame's screen, to come back to
};

// What a timed wait leads to.
enum class WaitOutcome { GoOn, Repeat, Skip };

// Before a graphics control file is read: false when there are to be no pictures (a machine
// with only the monochrome display, or S at the monitor prompt).
bool prepareGraphicsDisplay(Presenter& p);
// Runs the list to its end, an E or a skip, then ends graphics.
void runGraphicsCommands(Presenter& p, const ControlCommandList& list);
// W with a number of seconds, with Space, R and S for the student.
WaitOutcome timedWait(Presenter& p, std::string_view seconds);
// A message on rows 23 to 25 of the graphic screen, read once the student presses Enter.
void graphicsMessage(Presenter& p, std::string_view message);
// Back to the text screen of the display in use, with the frame drawn again.
void endGraphics(Presenter& p);

// Enter only; other keys beep.
void waitForEnter(Presenter& p);

}  // namespace ks
