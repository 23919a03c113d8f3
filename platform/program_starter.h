#pragma once
// Starts another program in place of the running one.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ks {

// Variables the started program finds in its environment besides this program's own (name,
// value), as a course program finds where the chain file is.
using ProgramEnvironment = std::vector<std::pair<std::string, std::string>>;

class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // The real starter replaces the process (execv) and never returns; the headless one records
  // the start and throws ProgramStarted. Raises SystemError 53 when the file cannot be run.
  virtual void start(const std::filesystem::path& program, const ProgramEnvironment& environment = {}) = 0;
};

}  // namespace ks
