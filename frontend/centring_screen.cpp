/*
 * Asks whether the display shows colour, then lets the student shift the picture with four letter
 * keys until Enter. The answer sets colourBurst, 2 for colour and 1 otherwise, and decides whether
 * the colour bars are drawn. An accepted key changes one sync value in the settings and
 * applyCentring then sends both to the hardware, so the page is drawn once and only the picture's
 * position changes.
 */
#include "frontend/adapter_switching.h"
#include "frontend/colour_selection.h"
#include "screens/keys.h"
#include "screens/screen_writing.h"

namespace ks {
namespace {

constexpr int CENTRING_BORDER = 4;

struct ColourBar {
  int column;
  int colour;
  int labelColumn;
  std::string_view label;
};

constexpr ColourBar COLOUR_BARS[] = {
    {5, 4, 8, "RED"},
    {17, 1, 19, "BLUE"},
    {29, 2, 31, "GREEN"},
};

struct KeyHelp {
  int colour;
  std::string_view text;
};

constexpr KeyHelp CENTRING_KEYS[] = {
    {15, "L"}, {7, "=left,"}, {15, " R"}, {7, "=right, "}, {15, "U"}, {7, "=up, "}, {15, "D"}, {7, "=down"},
};

// Y or N; any other key is refused and the question asked again.
bool askColourMonitor(FrontEnd& frontEnd) {
  Console& console = frontEnd.pc.console;
  for (;;) {
    console.showCursor(false);
    writeAt(frontEnd, 6, frontEnd.settings.messageColumn, "Are you using a color display? (Y/N)");
    readKey(frontEnd);
    // Clearing before the answer is examined leaves an empty screen both for the centring page and
    // for the repeated question.
    clearScreen(frontEnd);
    if (frontEnd.prompt.keyCode == 'Y') return true;
    if (frontEnd.prompt.keyCode == 'N') return false;
    beep(frontEnd);
  }
}

void drawColourBars(FrontEnd& frontEnd) {
  const std::string bar(9, FULL_BLOCK);
  // The first pass paints solid blocks in the foreground colour; the second writes the labels with
  // the bar's colour as background, so that a label sits inside its bar: BLUE takes columns 19 to
  // 22 of the bar from 17 to 25.
  for (const ColourBar& colourBar : COLOUR_BARS) {
    setColours(frontEnd, colourBar.colour, 0);
    for (int row = 2; row <= 10; ++row) writeAt(frontEnd, row, colourBar.column, bar);
  }
  for (const ColourBar& colourBar : COLOUR_BARS) {
    setColours(frontEnd, 7, colourBar.colour);
    writeAt(frontEnd, 6, colourBar.labelColumn, colourBar.label);
  }
  setColours(frontEnd, 7, 0);
  writeAt(frontEnd, 12, 4, "1. Use the controls on your TV or");
  writeAt(frontEnd, 13, 7, "monitor to adjust the picture.");
  writeAt(frontEnd, 15, 4, "2. Use the following keys to center");
}

void drawCentringScreen(FrontEnd& frontEnd, bool colourMonitor) {
  if (colourMonitor) {
    drawColourBars(frontEnd);
  } else {
    writeAt(frontEnd, 15, 5, "Use the following keys to center");
  }
  writeAt(frontEnd, 16, 7, "the picture on your screen:");
  frontEnd.pc.console.locate(19, 7);
  // The spaces between the keys are part of the texts, so the pieces run on from column 7 to 35
  // and fit a 40-column row.
  for (const KeyHelp& help : CENTRING_KEYS) writeIn(frontEnd, help.colour, help.text);
  frontEnd.pc.console.locate(24, 3);
  pressEnterLine(frontEnd);
}

// The sync value a centring key changes, and which way; false for any other key.
bool centringStep(FrontEnd& frontEnd, int keyCode) {
  DisplaySettings& settings = frontEnd.settings;
  switch (keyCode) {
    case 'L':
      settings.horizontalSync = stepSync(settings.horizontalSync, +1, MIN_HSYNC, MAX_HSYNC, DEFAULT_HSYNC);
      return true;
    case 'R':
      settings.horizontalSync = stepSync(settings.horizontalSync, -1, MIN_HSYNC, MAX_HSYNC, DEFAULT_HSYNC);
      return true;
    case 'U':
      settings.verticalSync = stepSync(settings.verticalSync, +1, MIN_VSYNC, MAX_VSYNC, DEFAULT_VSYNC);
      return true;
    case 'D':
      settings.verticalSync = stepSync(settings.verticalSync, -1, MIN_VSYNC, MAX_VSYNC, DEFAULT_VSYNC);
      return true;
    default:
      return false;
  }
}

}  // namespace

int stepSync(int value, int step, int low, int high, int fallback) {
  const int next = value + step;
  // A value at its limit jumps to the fallback, not to the opposite limit: with bounds 1 to 5 and
  // fallback 3, stepping 5 by +1 gives 3.
  return next < low || next > high ? fallback : next;
}

void monitorQuestion(FrontEnd& frontEnd) {
  DisplaySettings& settings = frontEnd.settings;
  const bool colourMonitor = askColourMonitor(frontEnd);
  if (colourMonitor) {
    settings.colourBurst = 2;
    textMode(frontEnd, true);
  } else {
    // colourSelection takes this 1 as the sign to skip the choice of colours, so the text colours
    // are settled here.
    settings.colourBurst = 1;
    settings.foregroundColour = 7;
    settings.backgroundColour = 0;
    settings.borderColour = 1;
    followForeground(frontEnd);
  }
  setColours(frontEnd, 7, 0, CENTRING_BORDER);
  // Sends the stored sync values before the first key, so the student starts from the position
  // held in the settings.
  applyCentring(frontEnd);
  drawCentringScreen(frontEnd, colourMonitor);
  for (;;) {
    readKey(frontEnd);
    if (frontEnd.prompt.keyCode == key::ENTER) return;
    if (!centringStep(frontEnd, frontEnd.prompt.keyCode)) {
      beep(frontEnd);
      continue;
    }
    applyCentring(frontEnd);
  }
}

}  // namespace ks
