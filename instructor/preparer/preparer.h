#pragma once
// KSPREP, the Preparer: lists the lesson sources of a drive with their state against the course
// drive, prepares the chosen ones (or all) into lessons, and pages through what the check found.
// Started by the front end's main menu (choice 4); starts A:KSMENU.EXE when done.
#include <set>
#include <string>
#include <vector>

#include "lesson/lesson_preparation.h"
#include "screens/screens.h"

namespace ks {

struct Preparer : Screens {
  using Screens::Screens;

  char sourceDrive = 'B';
  char courseDrive = 'B';
  std::vector<LessonSource> sources;
  std::set<std::size_t> chosen;  // indexes into sources
  int pointer = 0;               // index into sources
};

int runPreparer(Pc& pc);

// Prepares each source in turn (under the retry prompts) and returns the lines of the findings
// screen: for each lesson whether it was prepared, its source's mistakes or its findings. An
// error of the check keeps the old lesson unless force is given (F4 on the sources screen).
std::vector<std::string> prepareSources(Preparer& preparer, const std::vector<std::size_t>& which, bool force = false);

}  // namespace ks
