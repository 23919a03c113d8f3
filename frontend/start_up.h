#pragma once
// The front end's start-up and the screens it enters by.
#include "frontend/front_end.h"

namespace ks {

// Steps before the first screen: label line off, VARS read, displays reconciled, drives counted.
void startUp(FrontEnd& frontEnd);
// driveCount and lessonDriveLetter from the equipment byte and the hard-disk count.
void countDrives(FrontEnd& frontEnd);
// From the run-state byte to the first screen, then from screen to screen until the program
// ends or starts another.
[[noreturn]] void runScreens(FrontEnd& frontEnd);

}  // namespace ks
