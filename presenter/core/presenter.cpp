#include "presenter/core/presenter.h"

#include <exception>

#include "presenter/core/frame_cycle.h"
#include "presenter/core/start_up.h"
#include "presenter/records/general_error_handler.h"

namespace ks {

int runPresenter(Pc& pc) {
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

}  // namespace ks
