/*
 * Takes, shares and lets go of a machine folder's lock, which lasts as long as one open
 * descriptor.
 */
#include "web/server/machine_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/dos/file_lock.h"
#include "platform/dos/os_error.h"

namespace ks::web {

std::optional<MachineLock> MachineLock::tryTake(const std::filesystem::path& machine) {
  const std::filesystem::path file = machine.parent_path() / ("." + machine.filename().string() + ".lock");
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) raiseOsError(errno, true, file);
  try {
    // From here the MachineLock owns the descriptor; a refused lock and a throw both close it in
    // this function instead.
    if (tryLock(fd, F_WRLCK, 0, 0, file)) return MachineLock(fd);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  return std::nullopt;
}

std::shared_ptr<MachineLock> shareOrTake(std::weak_ptr<MachineLock>& held, const std::filesystem::path& machine) {
  // `held` is weak, so it does not itself keep the lock; while a holder lives, the lock file is
  // not opened again.
  if (auto shared = held.lock()) return shared;
  std::optional<MachineLock> taken = MachineLock::tryTake(machine);
  if (!taken) return nullptr;
  auto shared = std::make_shared<MachineLock>(std::move(*taken));
  held = shared;
  return shared;
}

// The lock moved from is left with -1, so its destructor closes nothing.
MachineLock::MachineLock(MachineLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

MachineLock::~MachineLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace ks::web
