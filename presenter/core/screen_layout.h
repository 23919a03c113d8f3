#pragma once
// Where text goes on the presenter's screen and how it is written: the colours of the hand-over
// record, the text margin, and small writers that every screen of the presenter uses.
#include <string>
#include <string_view>

#include "platform/console/console.h"

namespace ks {

struct ScreenLayout {
  int brightForeground = 15;  // foregroundColour + 8, for emphasis
  int textMargin = 1;         // frame text starts at column textMargin + 1
  std::string blankLine;      // lessonRecordLength - 1 blanks
};

struct Presenter;

// count blanks; none when count is 0 or less.
std::string blanks(int count);

void normalColours(Presenter& p);   // foregroundColour on backgroundColour
void brightColours(Presenter& p);   // brightForeground on backgroundColour
void reverseColours(Presenter& p);  // backgroundColour on foregroundColour

// Moves to the row and column and writes the text in the colours in force.
void writeAt(Presenter& p, int row, int column, std::string_view text, LineEnd end = LineEnd::NewLine);
// Writes at the cursor in brightForeground, then goes back to the normal colours.
void writeBright(Presenter& p, std::string_view text, LineEnd end = LineEnd::Stay);

}  // namespace ks
