#include "presenter/records/general_error_handler.h"

#include <algorithm>
#include <string_view>

#include "platform/dos/number_format.h"
#include "platform/program_end.h"
#include "presenter/core/presenter.h"
#include "presenter/core/screen_texts.h"

namespace ks {
namespace {

constexpr std::string_view ERROR_LINES_BEFORE_CODE[] = {
    " There has been an error that      ",
    " I can't fix.                      ",
};
constexpr std::string_view ERROR_CODE_WORDS = " Kestrune error number";
constexpr std::string_view ERROR_LOOK_UP_LINE = " Find it in the manual's error list";
constexpr int ERROR_SCREEN_WIDTH = 35;

// A hand-over record with a column off the screen must not keep the error screen from showing.
int messageColumnOnScreen(const Presenter& p) {
  const int widest = p.pc.console.width() - ERROR_SCREEN_WIDTH + 1;
  return std::clamp(p.handover.messageColumn, 1, std::max(widest, 1));
}

// On a screen of its own: written over a frame or the summary its lines would be lost in theirs.
void writeErrorScreen(Presenter& p, int errorCode) {
  p.pc.console.clearScreen();
  const int column = p.handover.messageColumn;
  int row = 1;
  for (std::string_view line : ERROR_LINES_BEFORE_CODE) writeAt(p, row++, column, line);
  const std::string codeLine = std::string(ERROR_CODE_WORDS) + printNumber(errorCode) + " " +
                               printNumber(static_cast<int>(p.errors.location)) + "   ";
  writeAt(p, row++, column, codeLine);
  writeAt(p, row++, column, ERROR_LOOK_UP_LINE);
  for (std::string_view line : ERROR_SCREEN_CLOSING_LINES) writeAt(p, row++, column, line);
}

// The chained course program could not be started: the lesson cannot go on, and the chain file
// goes so that the next start of the presenter does not resume the chain.
void writeChainFailure(Presenter& p) {
  p.pc.console.clearScreen();
  writeAt(p, 1, 2, "Kestrune cannot start the next course");
  writeAt(p, 2, 3, "program.  I can't continue.");
  try {
    p.pc.dos.remove(p.chain.chainDrive + std::string(CHAIN_FILE));
  } catch (const SystemError&) {
    // Already gone, or the drive is away: there is nothing left to resume from either way.
  }
}

}  // namespace

void generalErrorHandler(Presenter& p, int errorCode) {
  p.handover.messageColumn = messageColumnOnScreen(p);
  if (errorCode == ERR_RETURN_WITHOUT_CALL && p.chain.chainStartUnderway) {
    writeChainFailure(p);
  } else {
    writeErrorScreen(p, errorCode);
  }
  // From here no handler is in force: an error now ends the program with the platform's report.
  p.pc.console.locate(20, p.handover.messageColumn);
  pressEnterToContinue(p);
  clearRunState(p);
  throw ProgramEnd{1};
}

}  // namespace ks
