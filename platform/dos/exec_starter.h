#pragma once
// The real program starter: the named program replaces this process (execv), with this
// process's environment, so KESTRUNE_HOME and the terminal carry over.
#include <functional>

#include "platform/program_starter.h"

namespace ks {

class ExecStarter : public ProgramStarter {
 public:
  // beforeStart runs just before the process is replaced (a display backend gives the terminal
  // back there); it does not run when the program cannot be started at all.
  explicit ExecStarter(std::function<void()> beforeStart = {}) : beforeStart_(std::move(beforeStart)) {}
  void setBeforeStart(std::function<void()> beforeStart) { beforeStart_ = std::move(beforeStart); }

  // Raises 53 when the file is missing or cannot be run; after beforeStart has run, a failing
  // execv raises 53 too (the caller must then take the terminal again).
  void start(const std::filesystem::path& program, const ProgramEnvironment& environment = {}) override;

 private:
  std::function<void()> beforeStart_;
};

}  // namespace ks
