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

// A lesson's name as the hand-over record pads it.
constexpr std::size_t LESSON_NAME_LENGTH = 8;

void nameTheLesson(Presenter& p, const std::string& lessonName) {
  if (lessonName.empty()) return;
  p.names.lessonBaseName = lessonName;
  if (p.names.lessonBaseName.size() < LESSON_NAME_LENGTH) p.names.lessonBaseName.resize(LESSON_NAME_LENGTH, ' ');
}

void takeOptions(Presenter& p, const TryStart& start) {
  for (int n = 1; n <= LESSON_OPTIONS; ++n) {
    const std::optional<std::string>& given = start.options[static_cast<std::size_t>(n - 1)];
    if (!given) continue;
    std::string text = *given;
    text.resize(static_cast<std::size_t>(p.recordLength() - RECORD_NUMBER_LENGTH), start.padding);
    p.loader.option(n) = text;
  }
  if (isSet(p.loader.option(CASE_OPTION))) p.loader.caseFolding = false;
}

}  // namespace

void runPresenterFrom(Pc& pc, const TryStart& start) {
  Presenter p(pc);
  try {
    startUp(p);
    nameTheLesson(p, start.lessonName);
    takeOptions(p, start);
    p.loader.recordPointer = start.headerRecord - 1;
    frameCycle(p);
  } catch (const SystemError& error) {
    generalErrorHandler(p, error.code());
  }
}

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
