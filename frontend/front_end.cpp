#include "frontend/front_end.h"

#include "frontend/prompts.h"
#include "frontend/start_up.h"
#include "platform/error.h"

namespace ks {

int screenColumns(const FrontEnd& frontEnd) { return frontEnd.settings.activeDisplay == 1 ? 80 : 40; }

void followForeground(FrontEnd& frontEnd) { frontEnd.brightForeground = frontEnd.settings.foregroundColour + 8; }

int runFrontEnd(Pc& pc) {
  FrontEnd frontEnd(pc);
  // Every error that no operation traps itself ends here, from the very start: an error before
  // the drives are counted would otherwise stop the program with nothing on the screen to say
  // why.
  try {
    startUp(frontEnd);
    runScreens(frontEnd);
  } catch (const SystemError& error) {
    fatalErrorScreen(frontEnd, error.code(), static_cast<int>(frontEnd.location));
  }
}

}  // namespace ks
