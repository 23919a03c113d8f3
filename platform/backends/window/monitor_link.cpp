/*
 * Connects a program to the monitor process over a Unix socket in the machine folder, starts that
 * process when nobody listens there, then carries messages out and keys back. The constructor
 * finishes only once a Welcome has come. After that, send writes encoded messages straight to the
 * socket, while nextKey pulls bytes through receive into decoder_ and moves the keys it finds into
 * keys_. A connection that breaks before the Welcome is reported as MonitorUnavailable, a later
 * break as MonitorLost.
 */
#include "platform/backends/window/monitor_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace ks::monitor {
namespace {

constexpr int START_TIMEOUT_MS = 10'000;  // a window system may be slow to give its first window
constexpr int WELCOME_TIMEOUT_MS = 5'000;

std::string reason() { return std::strerror(errno); }

sockaddr_un socketAddress(const std::filesystem::path& home) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = (home / SOCKET_NAME).string();
  // The terminating NUL must fit too, hence >= and not >: with Linux's 108-byte sun_path a path of
  // 107 bytes passes and one of 108 is refused.
  if (path.size() >= sizeof address.sun_path)
    throw MonitorUnavailable("the machine folder's path is too long for the monitor's socket: " + path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

// A connected socket, or -1 with errno set (ENOENT: no monitor; ECONNREFUSED: a socket file left
// by a monitor that is gone).
int connectTo(const sockaddr_un& address) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  // close may overwrite errno, and the constructor decides from it whether to start a monitor.
  const int error = errno;
  ::close(fd);
  errno = error;
  return -1;
}

// Reads the monitor's word on its start: "ok" once it listens with its windows up, or what went
// wrong. The pipe closing without a word means the monitor died.
std::string readReadiness(int fd) {
  std::string said;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(START_TIMEOUT_MS);
  for (;;) {
    // The time left is worked out anew on each round, so neither signals nor a word that comes in
    // pieces can stretch the wait past the deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return "it did not answer in time";
    pollfd wait{fd, POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return "it did not answer in time";
    char buffer[512];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // The word has no end mark: it is complete when every write end of the pipe is closed. That is
    // why startMonitor closes its own copy before it reads; otherwise this end of file would not
    // come.
    if (got <= 0) return said.empty() ? "it ended at once" : said;
    said.append(buffer, static_cast<std::size_t>(got));
    if (said.size() > 1000) return said.substr(0, 1000);
  }
}

// Starts the monitor in a session of its own, so that it outlives the programs that come and go
// and is never their child to wait for.
void startMonitor(const std::filesystem::path& home) {
  const std::filesystem::path program = monitorProgram();
  int ready[2];
  // Close-on-exec keeps both ends out of the monitor by default; the grandchild clears the flag on
  // the write end alone, whose number it passes as --ready-fd.
  if (::pipe2(ready, O_CLOEXEC) != 0) throw MonitorUnavailable("the monitor could not be started: " + reason());
  const std::string readyFd = std::to_string(ready[1]);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    throw MonitorUnavailable("the monitor could not be started: " + reason());
  }
  if (child == 0) {
    ::setsid();
    // The middle process ends at once, so the parent's waitpid returns without waiting for the
    // monitor. If this second fork fails, the process ends here as well, the pipe closes without a
    // word and the parent reports "it ended at once".
    if (::fork() != 0) ::_exit(0);
    ::fcntl(ready[1], F_SETFD, 0);
    // The terminal is the program's: what the monitor or its libraries would print there
    // goes nowhere. What the program needs to know comes through the readiness pipe.
    const int nowhere = ::open("/dev/null", O_RDWR);
    if (nowhere >= 0) {
      for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(nowhere, fd);
      // When a standard descriptor was closed at the start, open may have returned 0, 1 or 2;
      // closing it then would undo the redirection.
      if (nowhere > STDERR_FILENO) ::close(nowhere);
    }
    ::execl(program.c_str(), program.c_str(), "--home", home.c_str(), "--ready-fd", readyFd.c_str(),
            static_cast<char*>(nullptr));
    // execl returns only when it fails. The reason goes through the same pipe as the monitor's own
    // word, so the parent throws it like any other failed start.
    const std::string failed = "cannot run " + program.string() + ": " + reason();
    [[maybe_unused]] const ssize_t written = ::write(ready[1], failed.data(), failed.size());
    ::_exit(127);
  }
  ::close(ready[1]);
  ::waitpid(child, nullptr, 0);
  std::string said = readReadiness(ready[0]);
  ::close(ready[0]);
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
  // Tested before the general case, because NoDesktop is itself a MonitorUnavailable that callers
  // can tell apart.
  if (said.starts_with(NO_DESKTOP)) throw NoDesktop(said);
  if (said != "ok") throw MonitorUnavailable("the monitor could not be started: " + said);
}

}  // namespace

// An empty KESTRUNE_MONITOR counts as unset. The path of the running executable comes from /proc,
// so the working directory has no part in it unless that link cannot be read.
std::filesystem::path monitorProgram() {
  if (const char* named = std::getenv("KESTRUNE_MONITOR"); named && *named) return named;
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "ks-monitor";
  return self.parent_path() / "ks-monitor";
}

MonitorLink::MonitorLink(const std::filesystem::path& home, const Hello& hello) {
  const sockaddr_un address = socketAddress(home);
  fd_ = connectTo(address);
  // Only these two errors mean that nobody listens; any other, such as a lack of permission, is
  // reported without starting a monitor. One more attempt is enough afterwards, since startMonitor
  // returns only after the monitor has said "ok".
  if (fd_ < 0 && (errno == ENOENT || errno == ECONNREFUSED)) {
    startMonitor(home);
    fd_ = connectTo(address);
  }
  if (fd_ < 0) throw MonitorUnavailable("cannot reach the monitor at " + (home / SOCKET_NAME).string() + ": " + reason());
  // The destructor does not run for an object whose constructor throws, so each handler below
  // closes fd_ itself.
  try {
    send(hello);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WELCOME_TIMEOUT_MS);
    for (;;) {
      // Messages already decoded are looked at before waiting for more bytes. Kinds other than
      // Welcome and Busy are passed over, and whatever follows the Welcome stays in decoder_ for
      // nextKey.
      while (auto message = decoder_.next()) {
        if (std::holds_alternative<Welcome>(*message)) return;
        if (std::holds_alternative<Busy>(*message))
          throw MonitorUnavailable("another program has the monitor's windows");
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !receive(static_cast<int>(left.count())))
        throw MonitorUnavailable("the monitor did not answer");
    }
  } catch (const MonitorLost& lost) {
    ::close(fd_);
    throw MonitorUnavailable(lost.what());
  } catch (const ProtocolError& bad) {
    ::close(fd_);
    throw MonitorUnavailable(std::string("the monitor does not speak this protocol: ") + bad.what());
  } catch (...) {
    ::close(fd_);
    throw;
  }
}

MonitorLink::~MonitorLink() {
  if (fd_ >= 0) ::close(fd_);
}

void MonitorLink::send(const Message& message) { sendBytes(encode(message)); }

void MonitorLink::sendBytes(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // The socket may take only part of the bytes: if 6000 of 10000 go out, the next round sends
    // the last 4000. MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE
    // that would end the program.
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw MonitorLost("the monitor's socket closed: " + reason());
    sent += static_cast<std::size_t>(n);
  }
}

bool MonitorLink::receive(int timeoutMs) {
  pollfd wait{fd_, POLLIN, 0};
  int ready;
  // Checked before the wait too, so that a signal that came between two waits is noticed without
  // another one having to break the poll.
  if (interruptCheck_) interruptCheck_();
  do {
    ready = ::poll(&wait, 1, timeoutMs);
    if (ready < 0 && errno == EINTR && interruptCheck_) interruptCheck_();
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return false;
  char buffer[4096];
  ssize_t got;
  do {
    // A socket that poll called readable may still have nothing to give; without MSG_DONTWAIT this
    // call could then block beyond the caller's timeout.
    got = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
  } while (got < 0 && errno == EINTR);
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
  if (got <= 0) throw MonitorLost(got == 0 ? "the monitor went away" : "the monitor's socket failed: " + reason());
  decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
  return true;
}

std::optional<std::string> MonitorLink::nextKey(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    try {
      // Everything buffered is decoded before the socket is touched, so several keys that came in
      // one read are queued in order and handed out one per call.
      while (auto message = decoder_.next()) {
        if (auto* key = std::get_if<KeyPress>(&*message)) keys_.push_back(key->key);
        if (std::holds_alternative<Closed>(*message)) throw MonitorLost("the monitor's window was closed");
      }
    } catch (const ProtocolError& bad) {
      throw MonitorLost(bad.what());
    }
    if (!keys_.empty()) {
      std::string key = std::move(keys_.front());
      keys_.pop_front();
      return key;
    }
    // A negative timeout goes to poll unchanged and means no end, and 0 only looks. A positive one
    // shrinks with each round: of 500 ms, 300 are left if a partial message came after 200.
    int wait = timeoutMs;
    if (timeoutMs > 0) {
      wait = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
      if (wait < 0) wait = 0;
    }
    // With a negative timeout an empty read just goes round again.
    if (!receive(wait) && timeoutMs >= 0) {
      // Nothing more came in time; what did come may still hold a key.
      if (decoder_.buffered() == 0 || wait == 0) return std::nullopt;
    }
  }
}

// Empties the socket as well as keys_, because nextKey(0) reads whatever has arrived. It can
// therefore throw MonitorLost like any other read.
void MonitorLink::flushKeys() {
  while (nextKey(0)) {
  }
}

}  // namespace ks::monitor
