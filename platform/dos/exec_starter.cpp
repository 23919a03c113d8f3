#include "platform/dos/exec_starter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/error.h"

namespace ks {
namespace {

// Checked before anything is given up, so a start that cannot work leaves the screen as it is.
bool canRun(const std::filesystem::path& program) {
  struct stat info {};
  return ::stat(program.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(program.c_str(), X_OK) == 0;
}

}  // namespace

void ExecStarter::start(const std::filesystem::path& program, const ProgramEnvironment& environment) {
  if (!canRun(program)) throw SystemError(ERR_FILE_NOT_FOUND, program.string() + ": cannot be run");
  if (beforeStart_) beforeStart_();
  // The standard C++ streams write through to these (they are kept in step with stdio).
  std::fflush(nullptr);
  std::string path = program.string();
  char* argv[] = {path.data(), nullptr};
  // This process is replaced on success; the variables matter only to the program started.
  for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
  ::execv(path.c_str(), argv);
  throw SystemError(ERR_FILE_NOT_FOUND, path + ": " + std::strerror(errno));
}

}  // namespace ks
