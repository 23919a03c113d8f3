/*
 * Opens the Author on the real machine, unless answerCommandLine has already dealt with the
 * arguments; its status is then the exit code and runAuthor never starts.
 */
#include "instructor/author/author.h"
#include "platform/backends/host/real_pc.h"
#include "programs/command_line.h"

int main(int argc, char** argv) {
  const ks::ProgramInfo KSAUTH{"ksauth", "KSAUTH, the Author: lessons written and changed on the screen where they are shown,\n"
                                             "saved as lesson source and prepared. KSMENU's main menu starts it (choice 3).", "", {}};
  if (const auto status = ks::answerCommandLine(KSAUTH, argc, argv)) return *status;
  return ks::runOnRealPc(ks::runAuthor);
}
