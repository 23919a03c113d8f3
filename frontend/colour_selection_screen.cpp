/*
 * Lets the student pick foreground, background and border colours from a table, then shows a
 * preview that is either accepted or sends them back to the table. The selector's column says
 * which attribute is being chosen and its value gives the row. Moves write into the settings at
 * once, so there is no separate copy to commit, and going back from the preview keeps the latest
 * choices. The drawing routines set their own colours first, so they do not depend on what was
 * drawn before.
 */
#include <array>
#include <string>

#include "frontend/colour_selection.h"
#include "screens/keys.h"
#include "screens/screen_writing.h"

namespace ks {
namespace {

constexpr std::array<std::string_view, 8> COLOUR_NAMES = {
    "Black  ", "Blue   ", "Green  ", "Cyan   ", "Red    ", "Magenta", "Brown  ", "White  ",
};

// Colour n stands on row 11 + n, so colours 0 to 7 fill rows 11 to 18.
constexpr int FIRST_COLOUR_ROW = 11;
constexpr int SELECTOR_COLOUR = 14;
constexpr int SELECTION_BORDER = 4;
constexpr int NAME_COLUMN = 30;
constexpr int COLUMN_STEP = 8;
constexpr std::string_view SELECTOR = "X";
constexpr std::string_view UNMARKED = "_";

// The attribute that the selector's column chooses.
int& attributeOf(DisplaySettings& settings, int selectorCol) {
  // The result is a reference so that a move can write straight into the settings; a column other
  // than these two means the foreground.
  if (selectorCol == BACKGROUND_COLUMN) return settings.backgroundColour;
  if (selectorCol == BORDER_COLUMN) return settings.borderColour;
  return settings.foregroundColour;
}

void drawSelectionScreen(FrontEnd& frontEnd) {
  const DisplaySettings& settings = frontEnd.settings;
  setColours(frontEnd, 7, 0, SELECTION_BORDER);
  clearScreen(frontEnd);
  writeAt(frontEnd, 2, 12, "Color Selection");
  writeAt(frontEnd, 4, 7, "Use the ");
  writeIn(frontEnd, 15, std::string{ARROW_UP, ' ', ARROW_DOWN, ' ', ARROW_RIGHT, ' ', ARROW_LEFT});
  writeIn(frontEnd, 7, " keys to ");
  writeAt(frontEnd, 5, 3, "move the yellow color selector. ");
  writeIn(frontEnd, SELECTOR_COLOUR, SELECTOR);
  setColours(frontEnd, 7, 0);
  writeAt(frontEnd, 8, 2, " Fore-   Back-  Border      Color  ");
  writeAt(frontEnd, 9, 2, "ground  ground");
  for (int colour = 0; colour < 8; ++colour) {
    const int row = FIRST_COLOUR_ROW + colour;
    setColours(frontEnd, 7, 0);
    // Written from column 2, the underscores land on columns 4, 12 and 20, which are the
    // selector's three columns; a change to one must be matched in the other.
    writeAt(frontEnd, row, 2, "  _       _       _         ");
    // Black on black could not be read, so the name of colour 0 is written in white.
    setColours(frontEnd, colour == 0 ? 7 : colour, 0);
    writeAt(frontEnd, row, NAME_COLUMN, COLOUR_NAMES[colour]);
  }
  setColours(frontEnd, 7, 1);
  writeAt(frontEnd, 23, 3, "Press ");
  writeIn(frontEnd, 15, ENTER_GLYPH);
  writeIn(frontEnd, 7, " to test your colors");
  setColours(frontEnd, 7, 0);
  // The foreground column gets no X here, because chooseColours starts by drawing the yellow
  // selector there.
  writeAt(frontEnd, settings.backgroundColour + FIRST_COLOUR_ROW, BACKGROUND_COLUMN, SELECTOR);
  writeAt(frontEnd, settings.borderColour + FIRST_COLOUR_ROW, BORDER_COLUMN, SELECTOR);
}

void drawSelector(FrontEnd& frontEnd, std::string_view mark, int foreground) {
  const ColourSelector& selector = frontEnd.selector;
  setColours(frontEnd, foreground, 0);
  writeAt(frontEnd, selector.selectorValue + FIRST_COLOUR_ROW, selector.selectorCol, mark);
}

// Up and Down change the colour of the selector's column at once, wrapping between 0 and 7.
void moveSelectorUpDown(FrontEnd& frontEnd, int step) {
  ColourSelector& selector = frontEnd.selector;
  drawSelector(frontEnd, UNMARKED, 7);
  // Adding 8 keeps the remainder from going negative: 0 - 1 + 8 gives 7, while 7 + 1 + 8 is 16 and
  // gives 0.
  selector.selectorValue = (selector.selectorValue + step + 8) % 8;
  attributeOf(frontEnd.settings, selector.selectorCol) = selector.selectorValue;
}

// Left and Right leave an X on the column's value and go to the next column, wrapping.
void moveSelectorSideways(FrontEnd& frontEnd, int step) {
  ColourSelector& selector = frontEnd.selector;
  drawSelector(frontEnd, SELECTOR, 7);
  selector.selectorCol += step * COLUMN_STEP;
  // Stepping right from 20 gives 28 and returns to 4; stepping left from 4 gives -4 and goes to
  // 20.
  if (selector.selectorCol > BORDER_COLUMN) selector.selectorCol = FOREGROUND_COLUMN;
  if (selector.selectorCol < FOREGROUND_COLUMN) selector.selectorCol = BORDER_COLUMN;
  // The new column has its own colour, so the selector must take that row; keeping the old value
  // would draw it on the wrong one.
  selector.selectorValue = attributeOf(frontEnd.settings, selector.selectorCol);
}

void refuseEqualColours(FrontEnd& frontEnd) {
  beep(frontEnd);
  // The message lies below the colour rows and is not erased by later moves; it stays until the
  // preview clears the screen.
  setColours(frontEnd, 1, 7);
  writeAt(frontEnd, 20, 3, " Foreground and Background colors ");
  writeAt(frontEnd, 21, 3, " can't be the same                ");
}

// Moves the selector until Enter is pressed with two different text colours.
void chooseColours(FrontEnd& frontEnd) {
  ColourSelector& selector = frontEnd.selector;
  DisplaySettings& settings = frontEnd.settings;
  selector.selectorCol = FOREGROUND_COLUMN;
  selector.selectorValue = settings.foregroundColour;
  drawSelector(frontEnd, SELECTOR, SELECTOR_COLOUR);
  for (;;) {
    readKey(frontEnd);
    switch (frontEnd.prompt.keyCode) {
      case key::ENTER:
        if (settings.backgroundColour != settings.foregroundColour) return;
        refuseEqualColours(frontEnd);
        // This continues the key loop and skips the redraw below, which is needed only after a
        // move has left a plain mark behind. The border may equal either text colour, as it is not
        // compared.
        continue;
      case scan::UP:
        moveSelectorUpDown(frontEnd, -1);
        break;
      case scan::DOWN:
        moveSelectorUpDown(frontEnd, +1);
        break;
      case scan::LEFT:
        moveSelectorSideways(frontEnd, -1);
        break;
      case scan::RIGHT:
        moveSelectorSideways(frontEnd, +1);
        break;
      default:
        beep(frontEnd);
        continue;
    }
    drawSelector(frontEnd, SELECTOR, SELECTOR_COLOUR);
  }
}

void drawPreview(FrontEnd& frontEnd) {
  const DisplaySettings& settings = frontEnd.settings;
  const int foreground = settings.foregroundColour;
  const int background = settings.backgroundColour;
  // Must come before the highlighted samples, which use brightForeground, since the foreground may
  // have changed since it was last worked out.
  followForeground(frontEnd);
  setColours(frontEnd, foreground, background, settings.borderColour);
  clearScreen(frontEnd);
  writeAt(frontEnd, 6, settings.messageColumn, "This is how the screen will look ");
  writeAt(frontEnd, 7, 3, "using the colors you have chosen.");
  setColours(frontEnd, background, foreground);
  writeAt(frontEnd, 9, 2, " The reverse video looks like this. ");
  setColours(frontEnd, frontEnd.brightForeground, background);
  writeAt(frontEnd, 11, 3, "The highlighting looks like this.");
  setColours(frontEnd, foreground);
  writeAt(frontEnd, 20, 3, "Press ");
  writeIn(frontEnd, frontEnd.brightForeground, ENTER_GLYPH);
  writeIn(frontEnd, foreground, " to use these colors.");
  // Fixed white on black keeps the way back readable even when the chosen colours are hard to
  // read.
  setColours(frontEnd, 7, 0);
  writeAt(frontEnd, 22, 2, " If you don't like the colors shown  ");
  writeAt(frontEnd, 23, 2, " above, press ");
  writeIn(frontEnd, 15, ESC_QUOTED);
  writeIn(frontEnd, 7, " to choose others.");
}

// Enter keeps the colours shown; Esc goes back to choosing (false).
bool previewAccepted(FrontEnd& frontEnd) {
  drawPreview(frontEnd);
  for (;;) {
    readKey(frontEnd);
    if (frontEnd.prompt.keyCode == key::ENTER) return true;
    if (frontEnd.prompt.keyCode == key::ESC) return false;
    beep(frontEnd);
  }
}

}  // namespace

void colourSelectionScreen(FrontEnd& frontEnd) {
  // The preview has wiped the table, so a refusal draws it again in full, with the marks on the
  // colours just tried.
  do {
    drawSelectionScreen(frontEnd);
    chooseColours(frontEnd);
  } while (!previewAccepted(frontEnd));
}

}  // namespace ks
