#include "frontend/front_end.h"

#include "screens/prompts.h"
#include "frontend/start_up.h"
#include "platform/error.h"

namespace ks {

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
