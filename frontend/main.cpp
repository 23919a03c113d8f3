/*
 * Puts the command line and the machine folder through two checks, either of which can end the
 * program with its own status, then runs the front end.
 */
#include <iostream>

#include "frontend/front_end.h"
#include "platform/backends/host/real_pc.h"
#include "programs/command_line.h"
#include "programs/first_start.h"

int main(int argc, char** argv) {
  const ks::ProgramInfo KSMENU{"ksmenu", "KSMENU, the front end: the student starts it in a terminal to choose a lesson,\n"
                                             "which KSPLAY then presents. It runs on the machine folder below.", "", {}};
  // Comes before the folder check, so a command line answered here needs no machine folder.
  if (const auto status = ks::answerCommandLine(KSMENU, argc, argv)) return *status;
  if (const auto status = ks::refuseWithoutMachineFolder(KSMENU.name, std::cerr)) return *status;
  return ks::runOnRealPc(ks::runFrontEnd);
}
