#pragma once
// Which display the front end uses: found at start-up, chosen again with F3.
#include "frontend/front_end.h"

namespace ks {

// At start-up, after VARS is read: finds the adapters that answer and the one in use, then
// switches to the display VARS asks for, or falls back to what is fitted.
void reconcileDisplays(FrontEnd& frontEnd);
// F3 on the opening screen: the monochrome question, or the colour selection at once.
void chooseDisplay(FrontEnd& frontEnd);

}  // namespace ks
