/*
 * Ends the program by throwing ProgramEnd with the given status, once the run-state byte is set to
 * RUN_STATE_ENDED.
 */
#include "frontend/prompts.h"
#include "frontend/screen_writing.h"
#include "platform/program_end.h"
#include "shared/run_state.h"

namespace ks {

void endProgram(FrontEnd& frontEnd, bool clear, int status) {
  setRunStateByte(frontEnd.pc.bios, RUN_STATE_ENDED);
  if (clear) clearScreen(frontEnd);
  throw ProgramEnd{status};
}

}  // namespace ks
