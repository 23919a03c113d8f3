/*
 * Ends a program by throwing ProgramEnd, after the run-state byte is set and any clearing is done.
 */
#include "screens/prompts.h"
#include "screens/screen_writing.h"
#include "platform/program_end.h"
#include "shared/run_state.h"

namespace ks {

void endProgram(Screens& screens, bool clear, int status) {
  setRunStateByte(screens.pc.bios, RUN_STATE_ENDED);
  if (clear) clearScreen(screens);
  throw ProgramEnd{status};
}

}  // namespace ks
