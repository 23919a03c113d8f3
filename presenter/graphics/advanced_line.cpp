/*
 * Handles a command whose first two characters pick its kind: b: for a chain, v: or g: for a
 * control file, in either case. runAdvancedLine carries the command out and alerts on any other
 * prefix, while advancedLineFile gives the file name, or empty text for an unknown prefix.
 */
#include "presenter/graphics/advanced_line.h"

#include "presenter/chain/chain_state.h"
#include "presenter/core/presenter.h"
#include "presenter/graphics/control_file.h"
#include "presenter/questions/feedback_block.h"

namespace ks {
namespace {

bool startsWith(std::string_view command, std::string_view lower, std::string_view upper) {
  // A command shorter than two characters yields a shorter prefix, which matches nothing.
  const std::string_view prefix = command.substr(0, 2);
  return prefix == lower || prefix == upper;
}

void advancedLineAlert(Presenter& p) {
  p.status.statusRow = ADVANCED_ALERT_ROW;
  p.status.statusMessage = " Oops!  Error in the `Advanced' line ";
  alert(p);
}

}  // namespace

std::string advancedLineFile(std::string_view line) {
  const std::string_view command = line.substr(0, ADVANCED_COMMAND_LENGTH);
  const std::string_view name = command.size() > 2 ? command.substr(2) : std::string_view();
  if (startsWith(command, "b:", "B:")) return chainProgramName(command);
  if (startsWith(command, "v:", "V:")) return controlFileName(name, 'V');
  if (startsWith(command, "g:", "G:")) return controlFileName(name, 'G');
  return {};
}

void runAdvancedLine(Presenter& p, std::string_view command) {
  const std::string_view name = command.size() > 2 ? command.substr(2) : std::string_view();
  if (startsWith(command, "b:", "B:")) {
    // A chain receives the whole command, prefix included; control files receive only the name
    // after it.
    runChain(p, command);
    return;
  }
  if (startsWith(command, "v:", "V:")) {
    runControlFile(p, 'V', name);
    return;
  }
  if (startsWith(command, "g:", "G:")) {
    runControlFile(p, 'G', name);
    return;
  }
  advancedLineAlert(p);
}

}  // namespace ks
