#pragma once
// Putting a frame on the screen, and the answer field that frame line 111 describes.
#include <string_view>

#include "lesson/lesson_format.h"

namespace ks {

struct AnswerField {
  int fieldRow = 16;
  int fieldCol = 1;       // counted from the text margin: screen column textMargin + fieldCol
  int fieldLen = 0;
  int fieldHlt = 5;
  int fieldMov = 1;
  int fieldForeground = 7;
  int fieldBackground = 0;
  int colMax = 0;         // W - 2, set when the index is read
  int lenMax = 0;
};

struct FrameDisplay {
  long shownFrameStart = 0;  // loading from here reproduces the frame on the screen
  AnswerField field;
};

struct Colours {
  int foreground = 7;
  int background = 0;
  bool operator==(const Colours&) const = default;
};

// The text colours of a screen, from which the highlight codes are worked out.
struct TextColours {
  int foreground = 7;
  int background = 0;
  int brightForeground = 15;
};

struct Presenter;

// Clears the screen and writes the lines of the shown slot.
void showFrame(Presenter& p);
// Sets the answer field from line 111 of the shown frame.
void readFieldAttributes(Presenter& p);
// The same from a line 111 of a lesson W wide, for a field whose colMax and lenMax are set.
void readFieldAttributes(AnswerField& field, std::string_view line, int width, const TextColours& text);
// The colours of a highlight code character ("0" to "5"; a blank is "1"; anything else gives
// the text colours).
Colours highlightColours(const Presenter& p, char code);
Colours highlightColours(const TextColours& text, char code);

}  // namespace ks
