#pragma once
// The instructor's side of ks-web: the instructor's sign-in and role, the class at a glance and
// its event stream, watching a student's screen, ending a session, the records as CSV, the
// roster and the class passphrase, and the instructor's own machine (docs/web-protocol.md, "The
// instructor's side"). The web server hands it every request under /instructor.
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/stream_traits.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "web/server/http_answer.h"
#include "web/server/student_session.h"

namespace ks::web {

class MachineLock;

class Classroom;
class PageFiles;
class SignInLimit;

class InstructorDesk {
 public:
  using Sessions = std::map<std::string, std::shared_ptr<StudentSession>>;
  struct Links {
    // Whether the request comes from a page of this server (its Origin the server's own).
    std::function<bool(const Request&)> ownPage;
    // What a POST from another site, or without a form body, is refused with (403, 415); none
    // when it may go on.
    std::function<std::optional<Response>(const Request&)> refusedCrossSite;
    // A wrong password, counted against the address with the students' refusals and logged.
    std::function<void(const std::string& address, std::string_view which)> signInRefused;
    // The answer to a sign-in of an address that must wait (429).
    std::function<Response(const Request&, const std::string& address, std::string_view which)> tooManyTries;
    // The student's session and program end; the page is told 4006.
    std::function<void(const std::string& student)> endStudent;
    // `work` on the server's hashing thread (Argon2id), resumed on the loop; what it throws is
    // thrown here.
    std::function<boost::asio::awaitable<void>(std::function<void()> work)> offLoop;
    // What the instructor's machine may see and change, asked at each start of its programs.
    std::function<Confinement()> confinement;
  };

  InstructorDesk(boost::asio::any_io_executor executor, Classroom& classroom, SignInLimit& limit, const Sessions& sessions,
                 const PageFiles& pages, bool secureCookies, Links links);
  ~InstructorDesk();

  // Whether the request's cookie names the instructor's live session.
  bool instructorSignedIn(const Request& request) { return instructorToken(request).has_value(); }

  static bool handles(std::string_view path) { return path == "/instructor" || path.starts_with("/instructor/"); }
  static bool isEventStream(std::string_view path) { return path == "/instructor/events"; }

  // Every request under /instructor but the event stream and the WebSockets. `student`: the
  // request's cookie names a student's session.
  boost::asio::awaitable<Response> respond(const Request& request, const std::string& address, bool student);

  // A WebSocket under /instructor: the session it joins (watching: only to look on), or the
  // answer that refuses it.
  struct Upgrade {
    std::shared_ptr<StudentSession> session;
    bool watching = false;
    std::optional<Response> refusal;
  };
  Upgrade upgrade(const Request& request, bool student);

  // GET /instructor/events: the class as server-sent events, until the page goes or the
  // instructor signs out.
  template <class Stream>
  boost::asio::awaitable<void> serveEvents(Stream& stream, const Request& request, bool student);

  // The server stops: the instructor's machine ends; `done` once its program has.
  void stop(std::function<void()> done);

 private:
  struct ClassView {
    std::string json;        // what is sent
    std::string comparable;  // the same without the idle times
  };
  std::optional<Response> refusal(const Request& request, bool student);
  std::optional<Response> respondAtOnce(const Request& request, std::string_view path, bool student);
  std::optional<std::string> instructorToken(const Request& request);
  std::string eventStreamHead() const;
  // The event streams share one look at the class a tick; `fresh` looks again at once.
  const ClassView& classView(bool fresh = false);
  boost::asio::awaitable<Response> signIn(const Request& request, const std::string& address);
  Response signOut(const Request& request);
  Response endSession(const Request& request);
  boost::asio::awaitable<Response> rosterAdd(const Request& request);
  boost::asio::awaitable<Response> rosterRemove(const Request& request);
  boost::asio::awaitable<Response> passphrase(const Request& request);
  Response recordsCsvAnswer(const Request& request);

  boost::asio::any_io_executor executor_;
  Classroom& classroom_;
  SignInLimit& limit_;
  const Sessions& sessions_;
  const PageFiles& pages_;
  bool secureCookies_;
  Links links_;
  // Each instructor's sign-in, by its token, with the last time it was used: one unused for the
  // classroom's idle time is over.
  std::map<std::string, std::chrono::steady_clock::time_point> instructors_;
  std::shared_ptr<StudentSession> machine_;  // the instructor's machine, once its page came
  std::weak_ptr<MachineLock> machineLock_;    // its lock against the classroom's other servers
  ClassView view_;
  // The roster's changes wait for the record files' locks here, not on the hashing thread, so
  // that a lock held long never holds up the students' sign-ins.
  boost::asio::thread_pool records_{1};
  std::chrono::steady_clock::time_point viewTime_{};
};

template <class Stream>
boost::asio::awaitable<void> InstructorDesk::serveEvents(Stream& stream, const Request& request, bool student) {
  namespace asio = boost::asio;
  constexpr auto TICK = std::chrono::milliseconds(500);     // at most twice a second
  constexpr auto KEEP_OPEN = std::chrono::seconds(20);      // a comment line when nothing changed
  boost::system::error_code error;
  if (std::optional<Response> refused = refusal(request, student)) {
    refused->keep_alive(false);
    co_await boost::beast::http::async_write(stream, *refused, asio::redirect_error(asio::use_awaitable, error));
    co_return;
  }
  const std::optional<std::string> signedIn = instructorToken(request);
  if (!signedIn) co_return;
  const std::string token = *signedIn;
  boost::beast::get_lowest_layer(stream).expires_never();
  const std::string head = eventStreamHead();
  co_await asio::async_write(stream, asio::buffer(head), asio::redirect_error(asio::use_awaitable, error));
  std::string sent;
  auto quietSince = std::chrono::steady_clock::now();
  asio::steady_timer tick(executor_);
  while (!error) {
    const auto found = instructors_.find(token);
    if (found == instructors_.end()) break;  // signed out
    found->second = std::chrono::steady_clock::now();
    const ClassView& view = classView();
    std::string out;
    if (view.comparable != sent) {
      sent = view.comparable;
      out = "event: class\ndata: " + view.json + "\n\n";
    } else if (std::chrono::steady_clock::now() - quietSince >= KEEP_OPEN) {
      out = ": the class is unchanged\n\n";
    }
    if (!out.empty()) {
      quietSince = std::chrono::steady_clock::now();
      co_await asio::async_write(stream, asio::buffer(out), asio::redirect_error(asio::use_awaitable, error));
      if (error) break;
    }
    tick.expires_after(TICK);
    co_await tick.async_wait(asio::redirect_error(asio::use_awaitable, error));
  }
}

}  // namespace ks::web
