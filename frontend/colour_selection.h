#pragma once
// Setting up the colour display: the monitor question, centring the picture, and choosing the
// colours with a preview.
#include "frontend/front_end.h"

namespace ks {

// The whole sequence, on the colour adapter already selected; leaves activeDisplay 2 and the
// chosen values in the settings for the caller to apply and save.
void colourSelection(FrontEnd& frontEnd);
// messageColumn 3, and the two sync values into CRT registers 2 and 7: the picture moves.
void applyCentring(FrontEnd& frontEnd);
// The monitor question and the centring screen.
void monitorQuestion(FrontEnd& frontEnd);
// The colour selection screen, until the student accepts a preview.
void colourSelectionScreen(FrontEnd& frontEnd);
// One centring key applied to a sync value: a step out of its range goes back to the default.
int stepSync(int value, int step, int low, int high, int fallback);

}  // namespace ks
