/*
 * Answers the command line first and returns its status if it gives one; only otherwise does the
 * presenter run on the real PC.
 */
#include "platform/backends/host/real_pc.h"
#include "presenter/core/presenter.h"
#include "programs/command_line.h"

int main(int argc, char** argv) {
  const ks::ProgramInfo KSPLAY{"ksplay", "KSPLAY, the presenter: KSMENU starts it (as A/KSPLAY.EXE) with the lesson the\n"
                                             "student chose in the hand-over file A/vars2; it is not started by hand.", "", {}};
  if (const auto status = ks::answerCommandLine(KSPLAY, argc, argv)) return *status;
  return ks::runOnRealPc(ks::runPresenter);
}
