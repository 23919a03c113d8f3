#include "presenter/core/presenter.h"

#include <exception>

#include "presenter/core/frame_cycle.h"
#include "presenter/core/start_up.h"
#include "presenter/demo/presenter_restart.h"
#include "presenter/records/general_error_handler.h"

namespace ks {

namespace {

void runOnce(Pc& pc) {
  Presenter p(pc);
  // generalErrorHandler is in force wherever no other handler is: it is this outermost catch.
  try {
    startUp(p);
    frameCycle(p);
  } catch (const SystemError& error) {
    generalErrorHandler(p, error.code());
  } catch (const std::exception&) {
    // A fault of the program itself rather than of a file or device: reported as the illegal
    // function call it would have been, with the location where it arose.
    generalErrorHandler(p, ERR_ILLEGAL_FUNCTION_CALL);
  }
}

}  // namespace

int runPresenter(Pc& pc) {
  // Esc at a demo's interruption prompt starts KSPLAY over: a new Presenter has every variable
  // cleared and every file closed, and start-up reads vars2 again.
  for (;;) {
    try {
      runOnce(pc);
    } catch (const PresenterRestart&) {
    }
  }
}

}  // namespace ks
