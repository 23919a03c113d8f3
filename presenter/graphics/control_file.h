#pragma once
// Running a control file (lesson/control_commands.h): its pictures (kind G) or its video
// commands (kind V).
#include <string_view>

#include "lesson/control_commands.h"

namespace ks {

struct Presenter;

// The row of the alerts of the Advanced line, the control files and the video commands.
constexpr int ADVANCED_ALERT_ROW = 24;

// Opens the kind's file of this name on lessonDrive, reads and closes it, then shows the
// pictures (G) or hands the list to the video commands (V). A file that cannot be opened gets
// "I can't find control file:" and the name on row 24, and nothing else happens.
void runControlFile(Presenter& p, char kind, std::string_view name);

}  // namespace ks
