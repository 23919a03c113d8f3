#pragma once
// Putting a frame on the screen, and the answer field that frame line 111 describes.
#include <string_view>

#include "lesson/lesson_format.h"
#include "presenter/frame_view.h"

namespace ks {

struct FrameDisplay {
  long shownFrameStart = 0;  // loading from here reproduces the frame on the screen
  AnswerField field;
};

struct Presenter;

// Clears the screen and writes the lines of the shown slot.
void showFrame(Presenter& p);
// Sets the answer field from line 111 of the shown frame.
void readFieldAttributes(Presenter& p);
// The colours of a highlight code character ("0" to "5"; a blank is "1"; anything else gives
// the text colours).
Colours highlightColours(const Presenter& p, char code);

}  // namespace ks
