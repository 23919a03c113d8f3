/*
 * Lets answerCommandLine deal with the arguments first; if it gives a status the program exits
 * with that, otherwise runReporter runs on the real machine.
 */
#include "instructor/reporter/reporter.h"
#include "platform/backends/host/real_pc.h"
#include "programs/command_line.h"

int main(int argc, char** argv) {
  const ks::ProgramInfo KSREP{"ksrep", "KSREP, the Reporter: the students of a course's record file, their totals and\n"
                                           "scores, for the instructor. KSMENU's main menu starts it (choice 2).", "", {}};
  if (const auto status = ks::answerCommandLine(KSREP, argc, argv)) return *status;
  return ks::runOnRealPc(ks::runReporter);
}
