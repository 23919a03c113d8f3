/*
 * Answers the command line first: a status from answerCommandLine becomes the exit code, and only
 * without one does runPreparer start on the real machine.
 */
#include "instructor/preparer/preparer.h"
#include "platform/backends/host/real_pc.h"
#include "programs/command_line.h"

int main(int argc, char** argv) {
  const ks::ProgramInfo KSPREP{"ksprep", "KSPREP, the Preparer: lesson sources prepared into lessons on a course drive, and\n"
                                             "checked. KSMENU's main menu starts it (choice 4).", "", {}};
  if (const auto status = ks::answerCommandLine(KSPREP, argc, argv)) return *status;
  return ks::runOnRealPc(ks::runPreparer);
}
