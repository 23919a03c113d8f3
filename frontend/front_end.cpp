#include "frontend/front_end.h"

#include "frontend/prompts.h"
#include "frontend/start_up.h"
#include "platform/error.h"

namespace ks {

int screenColumns(const FrontEnd& frontEnd) { return frontEnd.settings.activeDisplay == 1 ? 80 : 40; }

void followForeground(FrontEnd& frontEnd) { frontEnd.brightForeground = frontEnd.settings.foregroundColour + 8; }

int runFrontEnd(Pc& pc) {
  FrontEnd frontEnd(pc);
  // Every error that no operation traps itself ends here. The description puts this handler
  // in force only after the drives are counted; before that an error would stop the program
  // with nothing on the screen to say why, so it covers start-up too.
  try {
    startUp(frontEnd);
    runScreens(frontEnd);
  } catch (const SystemError& error) {
    fatalErrorScreen(frontEnd, error.code(), static_cast<int>(frontEnd.location));
  }
}

}  // namespace ks
