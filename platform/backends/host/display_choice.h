#pragma once
// The one place that decides which display a real program gets: the one machine.conf's `screen`
// names, when it can be had, otherwise the terminal. When a display goes away while the program
// runs (its monitor crashed, its socket closed, its window was closed), the program goes on in
// the terminal it was started from, or ends with DisplayGone when it has none.
#include <memory>
#include <stdexcept>

#include "platform/console/console.h"
#include "platform/display.h"
#include "platform/machine/machine_config.h"

namespace ks {

class DisplayGone : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A display that cannot be had is reported on stderr before the terminal is taken. Throws
// std::runtime_error when there is none to be had at all.
std::unique_ptr<Display> openDisplay(const Console& console, const MachineConfig& config);

}  // namespace ks
