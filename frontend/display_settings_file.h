#pragma once
// Reading and writing VARS on the program drive, with the recovery the student is offered.
#include "frontend/front_end.h"

namespace ks {

// Reads VARS into the settings; when it cannot be read, offers the file-trouble prompt (the
// student may name another drive) and reads again, until it works or the student quits.
void loadDisplaySettings(FrontEnd& frontEnd);
// Writes the settings to VARS, replacing it; a missing drive or file brings up the file-trouble
// prompt and a write-protected diskette the write-protect prompt, then it writes again.
void saveDisplaySettings(FrontEnd& frontEnd);

}  // namespace ks
