/*
 * Checks that the machine folder exists and, if not, writes an explanation to the given stream and
 * returns status 1 for the caller to end with.
 */
#include "programs/first_start.h"

#include <cstdlib>
#include <ostream>
#include <system_error>

#include "platform/escape_controls.h"
#include "platform/machine/machine_config.h"

namespace ks {

bool isMachineFolder(const std::filesystem::path& home) {
  // The calls that take an error code do not throw, so a folder that cannot be examined counts as
  // no machine folder.
  std::error_code error;
  return std::filesystem::is_directory(home, error) &&
         (std::filesystem::exists(home / "machine.conf", error) || std::filesystem::is_directory(home / "A", error));
}

std::optional<int> refuseWithoutMachineFolder(std::string_view program, std::ostream& err) {
  const std::filesystem::path home = defaultMachineHome();
  if (isMachineFolder(home)) return std::nullopt;
  // An empty variable counts as unset, which leaves out both remarks about KESTRUNE_HOME.
  const char* set = std::getenv("KESTRUNE_HOME");
  const std::string folder = escapeControls(home.string());
  err << program << ": there is no machine folder at " << folder
      << (set && *set ? " (named by KESTRUNE_HOME).\n" : ".\n")
      << "The machine folder is the PC the lessons run on: its drives, the course and the settings.\n"
      << "Make one with the sample course by running\n\n"
      << "    ks-setup\n\n"
      << "and start " << program << " again"
      << (set && *set ? ", or set KESTRUNE_HOME to the machine folder you meant.\n" : ".\n");
  return 1;
}

}  // namespace ks
