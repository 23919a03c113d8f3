#pragma once
// Switching between the monochrome and the colour adapter, and the colours each starts with.
#include "frontend/front_end.h"

namespace ks {

// The monochrome adapter in use: 80 columns, white on black, cursor hidden.
void selectMonochrome(FrontEnd& frontEnd);
// The colour adapter in use: 40 columns, white on black, colour burst off, cursor hidden.
void selectColour(FrontEnd& frontEnd);
// The chosen colours (and, for a colour monitor, the colour burst) on the adapter in use.
void applyColours(FrontEnd& frontEnd);
// Text mode without colour burst, white on black.
void plainScreen(FrontEnd& frontEnd);
// The settings of the monochrome display; musicEnabled is left alone.
void monoDefaults(FrontEnd& frontEnd);
// On the display being left: a tune and the news that the other display comes next.
void switchMessage(FrontEnd& frontEnd);
// Text mode with colour burst on or off on the adapter in use. Asking again for the mode already
// set leaves the screen alone, so a message written before stays where it is.
void textMode(FrontEnd& frontEnd, bool colourBurst);

}  // namespace ks
