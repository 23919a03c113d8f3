#pragma once
// KSMENU, the front end: the program the student starts and the presenter starts again after a
// lesson. FrontEnd is its whole state; each routine of the front end reads and sets it.
#include "frontend/colour_selector.h"
#include "frontend/display_adapters.h"
#include "frontend/error_location.h"
#include "frontend/lesson_chooser.h"
#include "frontend/prompt_context.h"
#include "frontend/registration.h"
#include "platform/pc.h"
#include "shared/display_settings.h"

namespace ks {

struct FrontEnd {
  explicit FrontEnd(Pc& machine) : pc(machine) {}

  Pc& pc;
  DisplaySettings settings;      // the nine values kept in VARS
  int brightForeground = 15;     // foregroundColour + 8, the highlight colour
  PromptContext prompt;
  DisplayAdapters displays;
  ColourSelector selector;
  LessonChooser chooser;
  Registration registration;     // what the chosen lesson hands the presenter
  MenuLocation location = MenuLocation::StartUp;  // where an error that escapes is reported
};

// 80 on the monochrome display, 40 on the colour one.
int screenColumns(const FrontEnd& frontEnd);
// Recomputes brightForeground after foregroundColour was loaded or chosen.
void followForeground(FrontEnd& frontEnd);

// Runs the front end on this PC: it ends by throwing ProgramEnd (or ProgramStarted when it
// starts another program on a PC that records starts).
int runFrontEnd(Pc& pc);

}  // namespace ks
