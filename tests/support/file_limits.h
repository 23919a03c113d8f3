#pragma once
// Files that refuse to be written, made real for a test however it is run: a read-only folder
// that holds back root too (the CI runs as root), and a disk that fills up in the middle of a
// write (the kernel then writes what fits and refuses the rest, as a full disk does).
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

namespace ks::test {

// While it lives, this thread obeys file permissions as an ordinary user does: root's power to
// read, write and search past them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER) is set
// aside from the thread's effective capabilities, and taken up again at the end. For anyone
// else nothing changes: the permissions already hold.
class PermissionsHold {
 public:
  PermissionsHold() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) throw std::runtime_error("capget");
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
      lowered[capability / 32].effective &= ~(1u << (capability % 32));
    if (::syscall(SYS_capset, &header_, lowered) != 0) throw std::runtime_error("capset");
  }
  ~PermissionsHold() { ::syscall(SYS_capset, &header_, saved_); }
  PermissionsHold(const PermissionsHold&) = delete;
  PermissionsHold& operator=(const PermissionsHold&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
};

// While it lives, no file of this process grows past `bytes`: a write that crosses the limit
// writes the bytes below it and returns short, the next one fails with EFBIG (the system's 61,
// disk full). SIGXFSZ, which would end the process, is ignored meanwhile.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0) throw std::runtime_error("getrlimit");
    oldSignal_ = ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, saved_.rlim_max};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit");
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t oldSignal_ = SIG_DFL;
};

}  // namespace ks::test
