/*
 * Checks that the program is a regular file, records its path and leaves by throwing, so start
 * never returns normally.
 */
#include "platform/backends/headless/recording_starter.h"

#include "platform/error.h"
#include "platform/program_end.h"

namespace ks {

void RecordingStarter::start(const std::filesystem::path& program, const ProgramEnvironment& environment) {
  if (!std::filesystem::is_regular_file(program)) throw SystemError(ERR_FILE_NOT_FOUND, program.string());
  starts_.push_back(program);
  throw ProgramStarted{program, environment};
}

}  // namespace ks
