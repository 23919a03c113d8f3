#pragma once
// One signed-in student: the monitor of the student's machine. ks-web listens on the machine's
// monitor socket, starts KSMENU there, and answers the programs as the desktop monitor does
// (Welcome to the program that has the displays, Busy to one that comes while it is still
// there); every message a program sends goes to the page as it came, every key the page sends
// goes to the program. The last state of each kind is kept for a page that comes back, and a
// page that stays away longer than the idle time ends the program.
#include <sys/types.h>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/local/stream_protocol.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/steady_timer.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "web/server/monitor_framing.h"
#include "web/server/page_outbox.h"
#include "web/server/program_process.h"

namespace ks::web {

// Close codes the page knows (docs/web-protocol.md).
enum class CloseCode : std::uint16_t {
  PolicyViolation = 1008,
  SignedInElsewhere = 4001,
  LessonEnded = 4002,
  NotSignedIn = 4003,
  EndedByInstructor = 4006,
  ProgramStopped = 4004,  // ended by a signal ks-web did not send
  PastLimits = 4005,      // ended by the sandbox's limits
};

// A page's WebSocket as a session sees it.
class PageLink {
 public:
  virtual ~PageLink() = default;
  virtual void send(SharedBytes message) = 0;
  virtual void close(CloseCode code) = 0;
};

std::string_view closeReason(CloseCode code);

class StudentSession : public std::enable_shared_from_this<StudentSession> {
 public:
  // `idleEnded` is called when the page has been away for the idle time: the session is over.
  // `confinement` is asked at each start of the programs (a record file may have come meanwhile).
  StudentSession(boost::asio::any_io_executor executor, std::string student, std::filesystem::path home,
                 std::chrono::seconds idleTime, std::function<void(StudentSession&)> idleEnded,
                 std::function<Confinement()> confinement);
  ~StudentSession();

  const std::string& student() const { return student_; }
  const std::filesystem::path& home() const { return home_; }
  bool programRunning() const { return pid_ > 0; }
  // What the instructor sees of the session: a page is there; the program that has the
  // displays (KSMENU, KSPLAY ..., none between two programs or when none runs); the student's
  // last key (or the sign-in).
  bool connected() const { return page_ != nullptr; }
  const std::optional<std::string>& programName() const { return programName_; }
  std::chrono::steady_clock::time_point lastActivity() const { return lastActivity_; }

  // Signed in: a page that never comes is waited for as long as one that went away.
  void signedIn();
  // The page's WebSocket opened: it is put on the current screens, and KSMENU starts when no
  // program of the student runs. A page already there is closed (4001).
  void attach(std::shared_ptr<PageLink> page);
  void detach(const PageLink* page);
  // A page that only looks on (the instructor's): the current screens at once, then everything
  // the student's page gets; closed 4002 when the programs end, 4006 when the session does.
  void watch(std::shared_ptr<PageLink> watcher);
  void unwatch(const PageLink* watcher);
  // A key message from the page, checked.
  void key(const std::string& bytes);
  // Another sign-in took the session over: the page there goes (4001); the program goes on.
  void takenOver();
  // Kept for as long as the session is: until its program has ended (the machine's lock).
  void keep(std::shared_ptr<const void> held) { held_ = std::move(held); }
  // Signed out, idle, or the server stops: the program ends as Ctrl-C ends it, and is made to
  // if it does not; `ended` is called once no program runs. The page is closed with `pageClose`.
  void end(std::function<void()> ended = {}, CloseCode pageClose = CloseCode::NotSignedIn);

 private:
  struct ProgramLink;

  void startProgram();
  boost::asio::awaitable<void> acceptPrograms();
  boost::asio::awaitable<void> readProgram(std::shared_ptr<ProgramLink> link);
  boost::asio::awaitable<void> refuse(boost::asio::local::stream_protocol::socket newcomer);
  boost::asio::awaitable<void> watchProgram();
  boost::asio::awaitable<void> pressEnd();
  void programEnded(const ProgramEnd& end);
  bool drain(ProgramLink& link);
  bool take(ProgramLink& link, CheckedMessage& message);
  void drop(ProgramLink& link);
  void relay(SharedBytes message);
  void closeWatchers(CloseCode code);
  void startIdleWait();
  void log(const std::string& what) const;

  boost::asio::any_io_executor executor_;
  std::string student_;
  std::filesystem::path home_;
  std::chrono::seconds idleTime_;
  std::function<void(StudentSession&)> idleEnded_;
  std::function<Confinement()> confinement_;
  Confinement running_;  // what the programs running now were started with

  std::shared_ptr<PageLink> page_;
  std::vector<std::shared_ptr<PageLink>> watchers_;
  std::optional<std::string> programName_;
  std::chrono::steady_clock::time_point lastActivity_ = std::chrono::steady_clock::now();
  boost::asio::steady_timer idleTimer_;
  boost::asio::steady_timer endTimer_;
  std::shared_ptr<boost::asio::local::stream_protocol::acceptor> acceptor_;
  std::shared_ptr<ProgramLink> program_;  // the program that has the displays
  pid_t pid_ = -1;
  std::shared_ptr<boost::asio::posix::stream_descriptor> pidFd_;
  bool ending_ = false;
  std::function<void()> ended_;
  std::shared_ptr<const void> held_;

  // The last of each kind, for a page that comes (back): Hello, each adapter's Screen,
  // Graphics, Active.
  SharedBytes hello_;
  std::array<SharedBytes, 2> screens_;
  SharedBytes graphics_;
  SharedBytes active_;
};

}  // namespace ks::web
