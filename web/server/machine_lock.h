#pragma once
// The lock of one machine folder across every ks-web that serves the classroom: two servers on
// one classroom folder (a shared file system, a proxy in front) must never run one student's
// machine at the same time, nor both make it at the first sign-in. It is a byte-range lock of a
// file beside the machine folder, which NFS carries to the file server like the record locks;
// a server that stops or dies lets go of it with its last open file.
#include <filesystem>
#include <memory>
#include <optional>

namespace ks::web {

class MachineLock {
 public:
  // The lock of the machine folder `machine`, kept in the file ".NAME.lock" beside it (out of
  // the reach of the machine's own programs), taken at once or not at all: null when another
  // server holds it. Raises SystemError when the file cannot be opened or locked.
  static std::optional<MachineLock> tryTake(const std::filesystem::path& machine);
  ~MachineLock();
  MachineLock(MachineLock&& other) noexcept;
  MachineLock& operator=(MachineLock&&) = delete;

 private:
  explicit MachineLock(int fd) : fd_(fd) {}
  int fd_;
};

// The lock `held` names while this server still holds it (a session of the machine ending as the
// next begins: they share it), else the lock taken anew and named by `held`; null while
// another server holds it.
std::shared_ptr<MachineLock> shareOrTake(std::weak_ptr<MachineLock>& held, const std::filesystem::path& machine);

}  // namespace ks::web
