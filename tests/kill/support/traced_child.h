#pragma once
// A piece of this test program run in a child process that the parent stops at every system call
// changing a file under a folder (a write, a flush, a rename, a truncation, an open for writing, a
// lock taken or let go) and kills there with SIGKILL when it wants: the process dies as a program
// does when the power goes or the terminal is closed, with whatever it had not written yet lost.
// The child can also mark moments at which it is quiet (waiting for the student), and can be
// killed by the kernel a given time after it began instead, at no chosen point.
#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ks::test {

// One file-changing call: its name and the file, as a path inside the watched folder.
struct FileOperation {
  std::string call;
  std::string file;
  bool operator==(const FileOperation&) const = default;
  std::string text() const { return call + " " + file; }
};

// How a child ended.
struct ChildEnd {
  bool killed = false;                      // by SIGKILL
  int status = -1;                          // the exit status otherwise (minus the signal's number)
  std::vector<FileOperation> operations;    // the calls counted, up to the kill
  std::chrono::microseconds runningTime{};  // from the fork to the end (a child killed by the kernel)
};

// What the child calls at a quiet moment; the parent of a traced child sees each call.
class QuietMark {
 public:
  explicit QuietMark(int fd) : fd_(fd) {}
  void operator()() const {
    // Never blocks: the parent looks at the call, not at the byte.
    if (fd_ >= 0) [[maybe_unused]] ssize_t ignored = ::write(fd_, "q", 1);
  }

 private:
  int fd_;
};

// The parent's side of a traced run. Each is optional.
struct TraceWatch {
  // Before call n (from 1) is made: true kills the child there, the call not made.
  std::function<bool(std::size_t n, const FileOperation&)> killBefore;
  // After a call returned, the child still stopped.
  std::function<void(const FileOperation&)> after;
  // The child is quiet.
  std::function<void()> quiet;
};

namespace traced {

// Runs the body in the child and leaves it with its own status: 0 done, 3 an exception.
[[noreturn]] inline void childBody(const std::function<void(const QuietMark&)>& body, int markFd) {
  int status = 0;
  try {
    body(QuietMark(markFd));
  } catch (const std::exception& error) {
    [[maybe_unused]] ssize_t ignored = ::write(2, error.what(), std::string(error.what()).size());
    status = 3;
  } catch (...) {
    status = 3;
  }
  // No exit handlers, no flushing of what the parent buffered before the fork.
  ::_exit(status);
}

inline ChildEnd ended(int waitStatus, std::vector<FileOperation> operations) {
  ChildEnd end;
  end.killed = WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGKILL;
  end.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -WTERMSIG(waitStatus);
  end.operations = std::move(operations);
  return end;
}

// A string of the stopped child's memory, up to its NUL.
inline std::string childString(pid_t pid, std::uint64_t address) {
  std::string text;
  constexpr std::size_t PAGE = 4096;
  while (text.size() < 4096) {
    std::array<char, 256> chunk{};
    const std::size_t room = PAGE - (address % PAGE);
    iovec local{chunk.data(), std::min(chunk.size(), room)};
    iovec remote{reinterpret_cast<void*>(address), local.iov_len};
    const ssize_t got = ::process_vm_readv(pid, &local, 1, &remote, 1, 0);
    if (got <= 0) break;
    for (ssize_t i = 0; i < got; ++i) {
      if (chunk[static_cast<std::size_t>(i)] == '\0') return text;
      text += chunk[static_cast<std::size_t>(i)];
    }
    address += static_cast<std::uint64_t>(got);
  }
  return text;
}

inline std::filesystem::path link(const std::string& path) {
  std::error_code error;
  std::filesystem::path target = std::filesystem::read_symlink(path, error);
  return error ? std::filesystem::path() : target;
}

inline std::filesystem::path descriptorPath(pid_t pid, std::uint64_t fd) {
  return link("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(static_cast<int>(fd)));
}

// A path argument as the child meant it: absolute, or from its folder or from a folder's fd.
inline std::filesystem::path pathArgument(pid_t pid, std::uint64_t dirfd, std::uint64_t address) {
  std::filesystem::path path = childString(pid, address);
  if (path.is_absolute()) return path.lexically_normal();
  const int dir = static_cast<int>(dirfd);
  const std::filesystem::path base = dir == AT_FDCWD ? link("/proc/" + std::to_string(pid) + "/cwd") : descriptorPath(pid, dirfd);
  return (base / path).lexically_normal();
}

inline bool opensForWriting(std::uint64_t flags) {
  const int f = static_cast<int>(flags);
  return (f & O_ACCMODE) != O_RDONLY || (f & (O_CREAT | O_TRUNC)) != 0;
}

inline bool isLockCommand(std::uint64_t command) {
  switch (static_cast<int>(command)) {
    case F_SETLK:
    case F_SETLKW:
#ifdef F_OFD_SETLK
    case F_OFD_SETLK:
    case F_OFD_SETLKW:
#endif
      return true;
    default:
      return false;
  }
}

// The file-changing call a system call entry is, if it is one: its name and the file it changes.
inline std::optional<std::pair<std::string, std::filesystem::path>> fileCall(pid_t pid, const __ptrace_syscall_info& info) {
  const auto& a = info.entry.args;
  const auto byFd = [&](const char* name) { return std::make_optional(std::make_pair(std::string(name), descriptorPath(pid, a[0]))); };
  const auto byPath = [&](const char* name, std::uint64_t dirfd, std::uint64_t address) {
    return std::make_optional(std::make_pair(std::string(name), pathArgument(pid, dirfd, address)));
  };
  const auto cwd = static_cast<std::uint64_t>(static_cast<std::int64_t>(AT_FDCWD));
  switch (info.entry.nr) {
    case SYS_write: return byFd("write");
    case SYS_pwrite64: return byFd("pwrite");
    case SYS_writev: return byFd("writev");
    case SYS_pwritev: return byFd("pwritev");
    case SYS_ftruncate: return byFd("ftruncate");
    case SYS_fsync: return byFd("fsync");
    case SYS_fdatasync: return byFd("fdatasync");
    case SYS_fchmod: return byFd("fchmod");
    case SYS_fallocate: return byFd("fallocate");
    case SYS_flock: return byFd("flock");
    case SYS_fcntl:
      if (!isLockCommand(a[1])) return std::nullopt;
      return byFd("lock");
    case SYS_openat:
      if (!opensForWriting(a[2])) return std::nullopt;
      return byPath("open", a[0], a[1]);
    case SYS_renameat: return byPath("rename", a[2], a[3]);
    case SYS_renameat2: return byPath("rename", a[2], a[3]);
    case SYS_unlinkat: return byPath("unlink", a[0], a[1]);
    case SYS_truncate: return byPath("truncate", cwd, a[0]);
#ifdef SYS_open
    case SYS_open:
      if (!opensForWriting(a[1])) return std::nullopt;
      return byPath("open", cwd, a[0]);
#endif
#ifdef SYS_creat
    case SYS_creat: return byPath("open", cwd, a[0]);
#endif
#ifdef SYS_rename
    case SYS_rename: return byPath("rename", cwd, a[1]);
#endif
#ifdef SYS_unlink
    case SYS_unlink: return byPath("unlink", cwd, a[0]);
#endif
    default:
      return std::nullopt;
  }
}

inline std::optional<std::string> inside(const std::filesystem::path& folder, const std::filesystem::path& file) {
  const std::filesystem::path relative = file.lexically_relative(folder);
  if (file.empty() || relative.empty() || *relative.begin() == "..") return std::nullopt;
  return relative.generic_string();
}

}  // namespace traced

// Runs the body in a child traced at its system calls. The calls that change files under the
// folder (given canonical) are counted and shown to the watch; the child is killed where the
// watch says. Raises when the system refuses to trace.
inline ChildEnd runTraced(const std::filesystem::path& folder, const std::function<void(const QuietMark&)>& body,
                          const TraceWatch& watch) {
  int marks[2];
  if (::pipe2(marks, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("no fork");
  if (pid == 0) {
    ::close(marks[0]);
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(111);
    ::raise(SIGSTOP);
    traced::childBody(body, marks[1]);
  }
  // The reading end stays open, unread, so that a mark never raises SIGPIPE; when the pipe is
  // full a mark is still a call the parent sees.
  ::close(marks[1]);
  const int markFd = marks[1];
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{marks[0]};

  std::vector<FileOperation> operations;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFSTOPPED(status)) throw std::runtime_error("this system does not let a test trace its child (ptrace)");
  if (::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    throw std::runtime_error("this system does not let a test trace its child (ptrace)");
  }
  std::optional<FileOperation> pending;  // the counted call whose exit comes next
  int signal = 0;
  for (;;) {
    ::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
    signal = 0;
    if (::waitpid(pid, &status, 0) < 0) throw std::runtime_error("lost the child");
    if (WIFEXITED(status) || WIFSIGNALED(status)) return traced::ended(status, std::move(operations));
    if (!WIFSTOPPED(status)) continue;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      signal = WSTOPSIG(status);  // a signal for the child: it gets it as it would untraced
      continue;
    }
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, reinterpret_cast<void*>(sizeof info), &info) <= 0) continue;
    if (info.op == PTRACE_SYSCALL_INFO_EXIT) {
      if (pending && watch.after) watch.after(*pending);
      pending.reset();
      continue;
    }
    if (info.op != PTRACE_SYSCALL_INFO_ENTRY) continue;
    if (info.entry.nr == SYS_write && static_cast<int>(info.entry.args[0]) == markFd) {
      if (watch.quiet) watch.quiet();
      continue;
    }
    const auto call = traced::fileCall(pid, info);
    if (!call) continue;
    const auto file = traced::inside(folder, call->second);
    if (!file) continue;
    operations.push_back({call->first, *file});
    if (watch.killBefore && watch.killBefore(operations.size(), operations.back())) {
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, &status, 0) >= 0 && !WIFEXITED(status) && !WIFSIGNALED(status)) {
      }
      return traced::ended(status, std::move(operations));
    }
    pending = operations.back();
  }
}

// Runs the body in a child that the kernel kills with SIGKILL this long after it began (or that
// ends first), wherever it is then: between two calls or inside one. Nobody waits for the time
// to pass but the child, which runs meanwhile; the parent waits for the child's end.
inline ChildEnd runKilledAfter(std::chrono::microseconds delay, const std::function<void(const QuietMark&)>& body) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("no fork");
  if (pid == 0) {
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGKILL;
    timer_t timer{};
    if (::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) ::_exit(112);
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(delay.count() / 1000000);
    when.it_value.tv_nsec = static_cast<long>(delay.count() % 1000000) * 1000 + 1;
    if (::timer_settime(timer, 0, &when, nullptr) != 0) ::_exit(112);
    traced::childBody(body, -1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ChildEnd end = traced::ended(status, {});
  end.runningTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  return end;
}

}  // namespace ks::test
