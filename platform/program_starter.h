#pragma once
// Starts another program in place of the running one.
#include <filesystem>

namespace ks {

class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // The real starter replaces the process (execv) and never returns; the headless one records
  // the start and throws ProgramStarted. Raises SystemError 53 when the file cannot be run.
  virtual void start(const std::filesystem::path& program) = 0;
};

}  // namespace ks
