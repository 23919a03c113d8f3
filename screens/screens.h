#pragma once
// What every screen of the system's menu programs shares: the PC, the display settings of VARS
// with the highlight colour, and the prompt context the key reader and the prompts read and set.
// The front end (FrontEnd) and the instructor's programs are built on it: each program's state
// struct derives from Screens, so the routines of this layer take any of them.
//
//   struct Reporter : Screens { ... };
//   readKey(reporter);              // reporter.prompt.keyCode, .fkey
//   writeAt(reporter, 2, reporter.settings.messageColumn, "Reporter");
#include "platform/pc.h"
#include "screens/prompt_context.h"
#include "shared/display_settings.h"

namespace ks {

struct Screens {
  explicit Screens(Pc& machine) : pc(machine) {}

  Pc& pc;
  DisplaySettings settings;      // the nine values kept in VARS
  int brightForeground = 15;     // foregroundColour + 8, the highlight colour
  PromptContext prompt;
  // 0: the display's own width. The instructor's programs take 80 on the colour display too,
  // which has 80-column text as well; the students' screens keep the display's own.
  int columns = 0;
};

// 80 on the monochrome display, 40 on the colour one, unless the program chose a width.
int screenColumns(const Screens& screens);
// Recomputes brightForeground after foregroundColour was loaded or chosen.
void followForeground(Screens& screens);
// White on black at the very left, for a screen that must show whatever the settings say: the
// settings are missing or cannot be drawn with.
void plainTextSettings(Screens& screens);

}  // namespace ks
