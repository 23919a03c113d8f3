#pragma once
// KSMENU, the front end: the program the student starts and the presenter starts again after a
// lesson. FrontEnd is its whole state; each routine of the front end reads and sets it.
#include "frontend/colour_selector.h"
#include "frontend/display_adapters.h"
#include "frontend/error_location.h"
#include "frontend/lesson_chooser.h"
#include "frontend/registration.h"
#include "screens/screens.h"

namespace ks {

// The PC, the display settings and the prompt context come from Screens, the layer the front end
// shares with the instructor's programs.
struct FrontEnd : Screens {
  explicit FrontEnd(Pc& machine) : Screens(machine) {}

  DisplayAdapters displays;
  ColourSelector selector;
  LessonChooser chooser;
  Registration registration;     // what the chosen lesson hands the presenter
  MenuLocation location = MenuLocation::StartUp;  // where an error that escapes is reported
};

// Runs the front end on this PC: it ends by throwing ProgramEnd (or ProgramStarted when it
// starts another program on a PC that records starts).
int runFrontEnd(Pc& pc);

}  // namespace ks
