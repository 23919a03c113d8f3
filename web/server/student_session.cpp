#include "web/server/student_session.h"

#include <signal.h>
#include <sys/socket.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/write.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <cctype>
#include <iostream>
#include <system_error>

#include "platform/backends/window/monitor_protocol.h"
#include "web/server/program_process.h"

namespace ks::web {

namespace asio = boost::asio;
using local = asio::local::stream_protocol;
using monitor::Kind;

namespace {

// A program asked to end (Ctrl-C) has this long before it is told to again (SIGTERM), and as
// long again before it is stopped.
constexpr std::chrono::seconds END_PATIENCE{5};
constexpr std::size_t READ_PIECE = 64 * 1024;

SharedBytes shared(std::string bytes) { return std::make_shared<const std::string>(std::move(bytes)); }

// The program at the other end of a monitor socket, by the name of the file it runs (ksplay:
// KSPLAY); none when the system will not tell.
std::optional<std::string> programNameOf(local::socket& socket) {
  ucred peer{};
  socklen_t length = sizeof peer;
  if (::getsockopt(socket.native_handle(), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.pid <= 0) return std::nullopt;
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/" + std::to_string(peer.pid) + "/exe", error);
  if (error) return std::nullopt;
  std::string name = exe.filename().string();
  if (name.ends_with(" (deleted)")) name.resize(name.size() - 10);
  name = std::filesystem::path(name).stem().string();
  if (name.empty()) return std::nullopt;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

struct StudentSession::ProgramLink {
  explicit ProgramLink(local::socket s) : socket(std::move(s)) {}
  local::socket socket;
  MessageFraming framing;
  bool welcomed = false;
};

std::string_view closeReason(CloseCode code) {
  switch (code) {
    case CloseCode::PolicyViolation: return "policy violation";
    case CloseCode::SignedInElsewhere: return "signed in elsewhere";
    case CloseCode::LessonEnded: return "the lesson has ended";
    case CloseCode::NotSignedIn: return "not signed in";
    case CloseCode::EndedByInstructor: return "ended by the instructor";
    case CloseCode::ProgramStopped: return "the program stopped unexpectedly";
    case CloseCode::PastLimits: return "the program went past its limits";
  }
  return "";
}

StudentSession::StudentSession(asio::any_io_executor executor, std::string student, std::filesystem::path home,
                               std::chrono::seconds idleTime, std::function<void(StudentSession&)> idleEnded,
                               std::function<Confinement()> confinement)
    : executor_(executor),
      student_(std::move(student)),
      home_(std::move(home)),
      idleTime_(idleTime),
      idleEnded_(std::move(idleEnded)),
      confinement_(std::move(confinement)),
      idleTimer_(executor),
      endTimer_(executor) {}

StudentSession::~StudentSession() {
  if (pid_ > 0) signalProgram(pid_, SIGKILL);
}

// "student 1001: ...", and for the instructor's machine "instructor: ...".
void StudentSession::log(const std::string& what) const {
  const bool student = !student_.empty() && std::isdigit(static_cast<unsigned char>(student_.front()));
  std::clog << "ks-web: " << (student ? "student " + student_ : student_) << ": " << what << std::endl;
}

void StudentSession::attach(std::shared_ptr<PageLink> page) {
  if (page_) page_->close(CloseCode::SignedInElsewhere);
  page_ = std::move(page);
  idleTimer_.cancel();
  for (const SharedBytes& state : {hello_, screens_[0], screens_[1], graphics_, active_})
    if (state) page_->send(state);
  if (pid_ > 0 || ending_) return;
  try {
    startProgram();
  } catch (const std::exception& e) {
    log(std::string("KSMENU could not be started: ") + e.what());
    page_->close(CloseCode::LessonEnded);
    page_.reset();
    startIdleWait();
  }
}

void StudentSession::signedIn() {
  lastActivity_ = std::chrono::steady_clock::now();
  if (!page_) startIdleWait();
}

void StudentSession::watch(std::shared_ptr<PageLink> watcher) {
  if (ending_) {
    watcher->close(CloseCode::EndedByInstructor);
    return;
  }
  for (const SharedBytes& state : {hello_, screens_[0], screens_[1], graphics_, active_})
    if (state) watcher->send(state);
  watchers_.push_back(std::move(watcher));
}

void StudentSession::unwatch(const PageLink* watcher) {
  std::erase_if(watchers_, [watcher](const auto& w) { return w.get() == watcher; });
}

void StudentSession::closeWatchers(CloseCode code) {
  for (const auto& watcher : std::exchange(watchers_, {})) watcher->close(code);
}

void StudentSession::detach(const PageLink* page) {
  if (page_.get() != page) return;
  page_.reset();
  startIdleWait();
}

void StudentSession::takenOver() {
  if (!page_) return;
  page_->close(CloseCode::SignedInElsewhere);
  page_.reset();
  startIdleWait();
}

void StudentSession::startIdleWait() {
  if (ending_) return;
  idleTimer_.expires_after(idleTime_);
  idleTimer_.async_wait([weak = weak_from_this()](const boost::system::error_code& error) {
    const auto self = weak.lock();
    if (error || !self || self->page_) return;
    self->log("the page stayed away: the session ends");
    self->idleEnded_(*self);
  });
}

void StudentSession::startProgram() {
  const std::filesystem::path socketPath = home_ / monitor::SOCKET_NAME;
  std::error_code ignored;
  std::filesystem::remove(socketPath, ignored);  // left by a server that was stopped
  acceptor_ = std::make_shared<local::acceptor>(executor_, local::endpoint(socketPath.string()));
  running_ = confinement_();
  const StartedProgram started = startFrontEnd(home_, running_);
  pid_ = started.pid;
  pidFd_ = std::make_shared<asio::posix::stream_descriptor>(executor_, started.pidFd);
  log("KSMENU started (process " + std::to_string(pid_) + ")");
  asio::co_spawn(executor_, acceptPrograms(), asio::detached);
  asio::co_spawn(executor_, watchProgram(), asio::detached);
}

asio::awaitable<void> StudentSession::acceptPrograms() {
  const auto self = shared_from_this();
  const auto acceptor = acceptor_;
  for (;;) {
    boost::system::error_code error;
    local::socket newcomer = co_await acceptor->async_accept(asio::redirect_error(asio::use_awaitable, error));
    if (error) co_return;
    newcomer.non_blocking(true);
    // A program that started another in its place has closed its socket by now; what it sent
    // last is taken first. One still there keeps the displays.
    if (program_ && drain(*program_)) {
      asio::co_spawn(executor_, refuse(std::move(newcomer)), asio::detached);
      continue;
    }
    program_ = std::make_shared<ProgramLink>(std::move(newcomer));
    asio::co_spawn(executor_, readProgram(program_), asio::detached);
  }
}

// Busy, and the newcomer's own close waited for (a while), so that what it sends meanwhile (its
// Hello) never turns the answer into a reset before it has read it.
asio::awaitable<void> StudentSession::refuse(local::socket newcomer) {
  boost::system::error_code error;
  const std::string busy = monitor::encode(monitor::Busy{});
  newcomer.write_some(asio::buffer(busy), error);
  newcomer.shutdown(local::socket::shutdown_send, error);
  asio::steady_timer patience(executor_, END_PATIENCE);
  patience.async_wait([&newcomer](const boost::system::error_code& e) {
    boost::system::error_code ignored;
    if (!e) newcomer.close(ignored);
  });
  std::array<std::uint8_t, 512> ignored;
  while (!error) {
    co_await newcomer.async_wait(local::socket::wait_read, asio::redirect_error(asio::use_awaitable, error));
    if (!error) newcomer.read_some(asio::buffer(ignored), error);
  }
  patience.cancel();
}

asio::awaitable<void> StudentSession::readProgram(std::shared_ptr<ProgramLink> link) {
  const auto self = shared_from_this();
  for (;;) {
    boost::system::error_code error;
    co_await link->socket.async_wait(local::socket::wait_read, asio::redirect_error(asio::use_awaitable, error));
    if (error || !drain(*link)) break;
  }
  drop(*link);
}

// Reads all the program has sent; false once it has gone or sent what is not the protocol.
bool StudentSession::drain(ProgramLink& link) {
  static std::array<std::uint8_t, READ_PIECE> piece;  // one thread serves every session
  if (!link.socket.is_open()) return false;
  for (;;) {
    boost::system::error_code error;
    const std::size_t got = link.socket.read_some(asio::buffer(piece), error);
    if (error == asio::error::would_block || error == asio::error::try_again) return true;
    if (error) {
      drop(link);
      return false;
    }
    link.framing.feed(std::span(piece.data(), got));
    try {
      while (auto message = link.framing.next()) {
        if (!take(link, *message)) {
          drop(link);
          return false;
        }
      }
    } catch (const monitor::ProtocolError& bad) {
      log(std::string("a program sent what is not the protocol: ") + bad.what());
      drop(link);
      return false;
    }
  }
}

// A message of the program that has the displays; false when it is to be cut off.
bool StudentSession::take(ProgramLink& link, CheckedMessage& checked) {
  const monitor::Message& message = checked.message;
  if (const auto* hello = std::get_if<monitor::Hello>(&message)) {
    if (link.welcomed || hello->version != monitor::PROTOCOL_VERSION) return false;
    link.welcomed = true;
    const std::string welcome = monitor::encode(monitor::Welcome{});
    boost::system::error_code error;
    asio::write(link.socket, asio::buffer(welcome), error);
    if (error) return false;
    hello_ = shared(std::move(checked.bytes));
    programName_ = programNameOf(link.socket);
    relay(hello_);
    return true;
  }
  if (!link.welcomed) return false;
  SharedBytes bytes = shared(std::move(checked.bytes));
  if (const auto* screen = std::get_if<monitor::ScreenState>(&message)) {
    screens_[screen->adapter == Adapter::Mono ? 0 : 1] = bytes;
  } else if (std::holds_alternative<monitor::GraphicsState>(message)) {
    graphics_ = bytes;
  } else if (std::holds_alternative<monitor::ActiveState>(message)) {
    active_ = bytes;
  } else if (!std::holds_alternative<monitor::ToneList>(message)) {
    return false;  // what only a monitor sends
  }
  relay(std::move(bytes));
  return true;
}

void StudentSession::relay(SharedBytes message) {
  for (const auto& watcher : watchers_) watcher->send(message);
  if (page_) page_->send(std::move(message));
}

void StudentSession::drop(ProgramLink& link) {
  boost::system::error_code ignored;
  link.socket.close(ignored);
  if (program_.get() == &link) {
    program_.reset();
    programName_.reset();
  }
}

void StudentSession::key(const std::string& bytes) {
  lastActivity_ = std::chrono::steady_clock::now();
  // Between two programs there is nobody to take a key: it goes, as in the desktop windows.
  if (!program_ || !program_->welcomed) return;
  boost::system::error_code error;
  const std::size_t sent = program_->socket.write_some(asio::buffer(bytes), error);
  // A program that has not read its keys for so long that the socket is full loses this one.
  if (!error && sent < bytes.size()) drop(*program_);
}

asio::awaitable<void> StudentSession::watchProgram() {
  const auto self = shared_from_this();
  const auto watched = pidFd_;
  boost::system::error_code error;
  co_await watched->async_wait(asio::posix::descriptor_base::wait_read, asio::redirect_error(asio::use_awaitable, error));
  if (watched != pidFd_) co_return;
  programEnded(reap(pid_, running_.sandboxed));
}

void StudentSession::programEnded(const ProgramEnd& end) {
  // Only a signal ks-web sent is an end it asked for; every other one is told to the page.
  const bool limited = pastLimits(end, running_.limits);
  const CloseCode code = limited                      ? CloseCode::PastLimits
                         : end.signal != 0 && !ending_ ? CloseCode::ProgramStopped
                                                       : CloseCode::LessonEnded;
  log("the programs ended (status " + std::to_string(end.status) + ")" +
      (limited ? ": past their limits (" + std::to_string(static_cast<long>(end.cpuSeconds)) + " s of processor time, " +
                     std::to_string(end.peakKilobytes / 1024) + " MB of memory at most)"
               : ""));
  pid_ = -1;
  pidFd_.reset();
  endTimer_.cancel();
  if (acceptor_) {
    boost::system::error_code ignored;
    acceptor_->close(ignored);
    acceptor_.reset();
    std::error_code gone;
    std::filesystem::remove(home_ / monitor::SOCKET_NAME, gone);
  }
  if (program_) drop(*program_);
  hello_.reset();
  screens_ = {};
  graphics_.reset();
  active_.reset();
  programName_.reset();
  closeWatchers(CloseCode::LessonEnded);
  if (page_) {
    page_->close(code);
    page_.reset();
    startIdleWait();
  }
  if (ending_ && ended_) std::exchange(ended_, {})();
}

void StudentSession::end(std::function<void()> ended, CloseCode pageClose) {
  ending_ = true;
  idleTimer_.cancel();
  closeWatchers(CloseCode::EndedByInstructor);
  if (page_) {
    page_->close(pageClose);
    page_.reset();
  }
  if (pid_ <= 0) {
    if (ended) ended();
    return;
  }
  ended_ = std::move(ended);
  // As Ctrl-C in its terminal would: the program ends for good at its next wait, its run state
  // put back to a fresh start, whether it has the displays or is just handing them over.
  signalProgram(pid_, SIGINT);
  asio::co_spawn(executor_, pressEnd(), asio::detached);
}

asio::awaitable<void> StudentSession::pressEnd() {
  const auto self = shared_from_this();
  for (const int signal : {SIGTERM, SIGKILL}) {
    endTimer_.expires_after(END_PATIENCE);
    boost::system::error_code error;
    co_await endTimer_.async_wait(asio::redirect_error(asio::use_awaitable, error));
    if (error || pid_ <= 0) co_return;
    log(signal == SIGTERM ? "the program did not end: SIGTERM" : "the program did not end: SIGKILL");
    signalProgram(pid_, signal);
  }
}

}  // namespace ks::web
