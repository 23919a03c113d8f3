/*
 * Listens on the machine folder's socket and serves one program at a time from a thread of its
 * own. That thread accepts programs, decodes and checks their messages and puts them in inbox_,
 * then calls wake_ so that the owner can fetch them with take. The owner's calls and the thread
 * share the client's descriptor, its welcomed state and the inbox under mutex_. A program must
 * open with a Hello of the right version before anything else it sends is accepted.
 */
#include "platform/backends/window/monitor_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace ks::monitor {
namespace {

constexpr int LISTEN_BACKLOG = 4;

std::string reason() { return std::strerror(errno); }

sockaddr_un addressOf(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  if (text.size() >= sizeof address.sun_path) throw ServerError("the socket's path is too long: " + text);
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

bool someoneAnswers(const sockaddr_un& address) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // Connecting is the test: a socket file left without a listener refuses, while a living monitor
  // lets the connection through. The probe sends nothing and closes at once.
  const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return answers;
}

void sendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the program is going; its end is seen on the next read
    sent += static_cast<std::size_t>(n);
  }
}

// The messages a program may send.
bool fromProgram(const Message& message) {
  return std::holds_alternative<Hello>(message) || std::holds_alternative<ScreenState>(message) ||
         std::holds_alternative<GraphicsState>(message) || std::holds_alternative<ActiveState>(message) ||
         std::holds_alternative<ToneList>(message);
}

}  // namespace

MonitorServer::MonitorServer(const std::filesystem::path& home, std::function<void()> wake)
    : socketPath_(home / SOCKET_NAME), wake_(std::move(wake)), lastSeen_(std::chrono::steady_clock::now()) {
  const sockaddr_un address = addressOf(socketPath_);
  listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listenFd_ < 0) throw ServerError("cannot make the socket: " + reason());
  auto bindIt = [&] { return ::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0; };
  // bind fails with EADDRINUSE whenever the file exists, whether or not anyone listens. The
  // conditions below run in order, so the file is removed only after nobody has answered, and bind
  // is then tried once more.
  if (!bindIt()) {
    // A socket file with nobody behind it was left by a monitor that was killed.
    if (errno != EADDRINUSE || someoneAnswers(address) || ::unlink(socketPath_.c_str()) != 0 || !bindIt()) {
      const std::string why = errno == EADDRINUSE ? "another monitor has it" : reason();
      ::close(listenFd_);
      throw ServerError("cannot listen on " + socketPath_.string() + ": " + why);
    }
  }
  if (::listen(listenFd_, LISTEN_BACKLOG) != 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
    const std::string why = reason();
    ::close(listenFd_);
    ::unlink(socketPath_.c_str());
    throw ServerError("cannot listen on " + socketPath_.string() + ": " + why);
  }
  // Started last, because serve uses the listening socket and the pipe at once, and because a
  // constructor that throws earlier then has no thread to join.
  thread_ = std::thread([this] { serve(); });
}

MonitorServer::~MonitorServer() {
  // serve waits in poll without a timeout; this byte wakes it. The join must come before the
  // descriptors are closed, since the thread still polls them until it returns.
  [[maybe_unused]] const ssize_t written = ::write(stopPipe_[1], "x", 1);
  thread_.join();
  dropClient();
  ::close(listenFd_);
  ::close(stopPipe_[0]);
  ::close(stopPipe_[1]);
  ::unlink(socketPath_.c_str());
}

std::vector<Message> MonitorServer::take() {
  const std::lock_guard lock(mutex_);
  // Leaves an empty inbox behind, so each message is handed out once, in the order of arrival.
  return std::exchange(inbox_, {});
}

bool MonitorServer::connected() const {
  const std::lock_guard lock(mutex_);
  return clientFd_ >= 0;
}

std::chrono::steady_clock::duration MonitorServer::idleFor() const {
  const std::lock_guard lock(mutex_);
  // Zero while a program is connected. Before the first one has come, the time counts from the
  // server's construction.
  if (clientFd_ >= 0) return {};
  return std::chrono::steady_clock::now() - lastSeen_;
}

void MonitorServer::send(const Message& message) {
  const std::string bytes = encode(message);
  const std::lock_guard lock(mutex_);
  // A program that has not been welcomed gets nothing, so Welcome is the first message it sees.
  // Holding the mutex keeps messages sent from two threads from mixing their bytes.
  if (clientFd_ >= 0 && welcomed_) sendAll(clientFd_, bytes);
}

void MonitorServer::serve() {
  for (;;) {
    int client;
    {
      const std::lock_guard lock(mutex_);
      // The copy stays valid during the poll although the mutex is released, because only this
      // thread replaces or closes the client until the destructor has joined it. Waiting with the
      // mutex held would block take and send.
      client = clientFd_;
    }
    pollfd fds[3] = {{stopPipe_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}, {client, POLLIN, 0}};
    if (::poll(fds, client >= 0 ? 3 : 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents) return;
    // Any event counts, hang-ups and errors included, since recv in readClient tells them apart.
    // The old program is read before a newcomer is accepted, so its end is seen first.
    if (client >= 0 && fds[2].revents) readClient();
    if (fds[1].revents & POLLIN) accept();
  }
}

void MonitorServer::accept() {
  // Non-blocking, because readClient reads until EAGAIN with the mutex held; on a blocking socket
  // it would stop there and hold up the owner.
  const int newcomer = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (newcomer < 0) return;
  // A program that started another in its place has closed its socket by now; what it sent
  // last is taken first.
  if (!drainClient()) {
    sendAll(newcomer, encode(Busy{}));
    ::close(newcomer);
    return;
  }
  const std::lock_guard lock(mutex_);
  clientFd_ = newcomer;
  welcomed_ = false;
  // A fresh decoder keeps half a message from the previous program from being joined to the
  // newcomer's first bytes.
  decoder_ = Decoder{};
}

// Reads what the program has sent; false while it is still there.
bool MonitorServer::drainClient() {
  {
    const std::lock_guard lock(mutex_);
    if (clientFd_ < 0) return true;
  }
  // The mutex is free here because readClient takes it itself.
  readClient();
  const std::lock_guard lock(mutex_);
  return clientFd_ < 0;
}

void MonitorServer::readClient() {
  bool gone = false, arrived = false;
  {
    const std::lock_guard lock(mutex_);
    char buffer[65536];
    for (;;) {
      const ssize_t got = ::recv(clientFd_, buffer, sizeof buffer, 0);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      if (got <= 0) {
        // The end of the connection does not skip the decoding below, so whole messages sent just
        // before a program closed still reach the inbox.
        gone = true;
        break;
      }
      decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    try {
      while (auto message = decoder_.next()) {
        if (!handleMessage(std::move(*message))) {
          gone = true;
          break;
        }
        arrived = true;
      }
    } catch (const ProtocolError&) {
      gone = true;
    }
  }
  // Both calls come after the lock's scope: dropClient locks the mutex itself, and wake_ may lead
  // to take or connected. The owner is also woken when a program leaves without a message.
  if (gone) dropClient();
  if (arrived || gone) wake_();
}

// Called with the mutex held; false when the program is to be cut off.
bool MonitorServer::handleMessage(Message message) {
  if (!fromProgram(message)) return false;
  if (const auto* hello = std::get_if<Hello>(&message)) {
    // A second Hello on one connection cuts the program off, as does another protocol version.
    if (welcomed_ || hello->version != PROTOCOL_VERSION) return false;
    welcomed_ = true;
    sendAll(clientFd_, encode(Welcome{}));
  } else if (!welcomed_) {
    return false;
  }
  // The Hello is queued too, so the owner learns which displays and phosphor the program asked
  // for.
  inbox_.push_back(std::move(message));
  return true;
}

void MonitorServer::dropClient() {
  const std::lock_guard lock(mutex_);
  // Without a client nothing changes, so the destructor can call this unconditionally and
  // lastSeen_ keeps the time the last program left.
  if (clientFd_ < 0) return;
  ::close(clientFd_);
  clientFd_ = -1;
  welcomed_ = false;
  lastSeen_ = std::chrono::steady_clock::now();
}

}  // namespace ks::monitor
