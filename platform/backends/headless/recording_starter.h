#pragma once
// The headless PC's program starter: it keeps the name of the program and ends the run.
#include <filesystem>
#include <vector>

#include "platform/program_starter.h"

namespace ks {

class RecordingStarter : public ProgramStarter {
 public:
  // Throws ProgramStarted: the test sees which program this one handed over to.
  void start(const std::filesystem::path& program, const ProgramEnvironment& environment = {}) override;
  const std::vector<std::filesystem::path>& starts() const { return starts_; }

 private:
  std::vector<std::filesystem::path> starts_;
};

}  // namespace ks
