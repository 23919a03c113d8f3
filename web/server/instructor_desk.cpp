/*
 * Answers the instructor's requests in two stages. respond first tries respondAtOnce, which checks
 * path, method and sign-in and finishes what needs no waiting; signing in, the passphrase and the
 * roster changes go on as coroutines that hand the slow part to another thread and resume to build
 * the answer. upgrade picks the session a WebSocket joins: a student's, or the instructor's own
 * machine, made on first use and shared afterwards. The sign-ins, the machine and the cached class
 * view have no lock, so they belong to the loop; work sent off it touches the classroom and the
 * waiting coroutine's locals.
 */
#include "web/server/instructor_desk.h"

#include <iostream>

#include "platform/dos/dos.h"
#include "platform/error.h"
#include "web/server/class_view.h"
#include "web/server/classroom.h"
#include "web/server/off_loop.h"
#include "web/server/machine_lock.h"
#include "web/server/page_files.h"
#include "web/server/sign_in_limit.h"

namespace ks::web {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::size_t SHORTEST_SECRET = 8;
// Just under the 500 ms tick of the event streams: a stream alone finds the view too old at its
// next tick, while another stream ticking 100 ms after it shares the same look.
constexpr auto VIEW_AGE = std::chrono::milliseconds(450);  // the class is looked at again after this
constexpr std::string_view INSTRUCTOR_PAGE = "/instructor.html";

constexpr std::string_view NOT_RIGHT = "The password is not right.";
constexpr std::string_view NO_PASSWORD = "No instructor password is set: run ks-web --set-instructor-password.";
constexpr std::string_view IN_USE = "The student records are in use. Try again.";
constexpr std::string_view MACHINE_ELSEWHERE = "The instructor's machine is in use on another server of this classroom.";
constexpr std::string_view NO_MACHINE =
    "This classroom has no instructor's machine: run ks-setup --classroom on it again to make one.";

// The paths that need the instructor's sign-in, each with its one method. The page and the sign-in
// are handled before this table is asked. A new path needs an entry here, or it is answered 404,
// and a branch in respondAtOnce, or it ends in the 400 at its bottom.
const std::map<std::string_view, http::verb> METHODS = {
    {"/instructor/session", http::verb::get},        {"/instructor/signout", http::verb::post},
    {"/instructor/class", http::verb::get},          {"/instructor/end", http::verb::post},
    {"/instructor/records.csv", http::verb::get},    {"/instructor/roster", http::verb::get},
    {"/instructor/roster/add", http::verb::post},    {"/instructor/roster/remove", http::verb::post},
    {"/instructor/passphrase", http::verb::post},    {"/instructor/ws", http::verb::get},
    {"/instructor/watch", http::verb::get},          {"/instructor/events", http::verb::get},
};
void log(const std::string& what) { std::clog << "ks-web: " << what << std::endl; }

// A body that is no form and a form without the field both read as empty, so callers have one case
// to refuse.
std::string field(const std::optional<std::map<std::string, std::string>>& form, const std::string& name) {
  if (!form) return {};
  const auto found = form->find(name);
  return found == form->end() ? std::string() : found->second;
}

// The value of NAME in the request's query (?student=1001), undecoded: only digits are wanted.
std::string queryValue(std::string_view target, std::string_view name) {
  const std::size_t question = target.find('?');
  if (question == std::string_view::npos) return {};
  // A query has the syntax of a form body, so a bad escape or a name given twice makes the whole
  // query read as empty.
  const auto form = parseForm(target.substr(question + 1));
  if (!form) return {};
  const auto found = form->find(std::string(name));
  return found == form->end() ? std::string() : found->second;
}

}  // namespace

// The classroom, the limit, the sessions and the pages are held by reference and must outlive the
// desk. The sessions are the server's own map, so each look sees its present state; the desk ends
// a student's session through links_.endStudent.
InstructorDesk::InstructorDesk(asio::any_io_executor executor, Classroom& classroom, SignInLimit& limit, const Sessions& sessions,
                               const PageFiles& pages, bool secureCookies, Links links)
    : executor_(std::move(executor)),
      classroom_(classroom),
      limit_(limit),
      sessions_(sessions),
      pages_(pages),
      secureCookies_(secureCookies),
      links_(std::move(links)) {}

InstructorDesk::~InstructorDesk() = default;

// Finds the sign-in the cookie names and marks it as used now, so a successful check also extends
// it. An idle one is removed when its token is next presented: there is no timer for it.
std::optional<std::string> InstructorDesk::instructorToken(const Request& request) {
  const auto token = sessionCookieOf(headerOf(request, http::field::cookie));
  if (!token) return std::nullopt;
  const auto found = instructors_.find(*token);
  if (found == instructors_.end()) return std::nullopt;
  if (Clock::now() - found->second > classroom_.config().idleTime) {
    instructors_.erase(found);
    return std::nullopt;
  }
  found->second = Clock::now();
  return *token;
}

// 401 for no session, 403 for a student's: only the instructor's sign-in lets in.
std::optional<Response> InstructorDesk::refusal(const Request& request, bool student) {
  // A POST has to pass the cross-site check as well as the sign-in; a GET needs the sign-in alone.
  // Without a sign-in, `student` merely chooses between 403 and 401.
  if (instructorToken(request)) {
    if (request.method() == http::verb::post) return links_.refusedCrossSite(request);
    return std::nullopt;
  }
  if (student) return plain(request, http::status::forbidden, "This is the instructor's.");
  return plain(request, http::status::unauthorized, "not signed in");
}

// Written by hand because the stream has no body of known length to give to Beast. Connection:
// close lets the end of the connection mark the end of the answer, and X-Accel-Buffering asks a
// proxy that knows it to pass events on at once.
std::string InstructorDesk::eventStreamHead() const {
  std::string head = "HTTP/1.1 200 OK\r\n";
  for (const auto& [name, value] : securityHeaders()) head += std::string(name) + ": " + std::string(value) + "\r\n";
  head += "Content-Type: text/event-stream\r\nCache-Control: no-store\r\nX-Accel-Buffering: no\r\nConnection: close\r\n\r\n";
  return head;
}

// The reference is to the one shared view, which the next look overwrites: a caller has to copy
// what it needs before it waits.
const InstructorDesk::ClassView& InstructorDesk::classView(bool fresh) {
  const auto now = Clock::now();
  // The zero time means no look was taken yet. It is tested by itself because a steady clock may
  // start near zero, where the age alone could pass for fresh.
  if (!fresh && viewTime_ != Clock::time_point{} && now - viewTime_ < VIEW_AGE) return view_;
  viewTime_ = now;
  std::map<std::string, StudentActivity> signedIn;
  for (const auto& [student, session] : sessions_) {
    StudentActivity activity;
    activity.connected = session->connected();
    activity.program = session->programName();
    if (activity.program == "KSPLAY") activity.lesson = presenterLesson(session->home());
    activity.idleSeconds = std::chrono::duration_cast<std::chrono::seconds>(now - session->lastActivity()).count();
    signedIn.emplace(student, std::move(activity));
  }
  const std::vector<CourseRecords> records = readCourseRecords(classroom_);
  // Idle seconds grow from look to look, so comparing this text would make an event stream send at
  // nearly each tick; the one below stays equal until something else changes.
  view_.json = classJson(records, signedIn, true);
  view_.comparable = classJson(records, signedIn, false);
  return view_;
}

// The request and the address are references kept across the waits, and the path is a view into
// the request, so the caller must hold both until the answer is there.
asio::awaitable<Response> InstructorDesk::respond(const Request& request, const std::string& address, bool student) {
  const std::string_view target = request.target();
  const std::string_view path = target.substr(0, target.find('?'));
  std::optional<Response> now = respondAtOnce(request, path, student);
  if (now) co_return std::move(*now);
  if (path == "/instructor/signin") co_return co_await signIn(request, address);
  if (path == "/instructor/roster/add") co_return co_await rosterAdd(request);
  if (path == "/instructor/roster/remove") co_return co_await rosterRemove(request);
  // respondAtOnce leaves four paths open and three are taken above, so this is
  // /instructor/passphrase. A further path that waits needs its own line before this one.
  co_return co_await passphrase(request);
}

// Everything but what waits for the hashing thread; none for that.
std::optional<Response> InstructorDesk::respondAtOnce(const Request& request, std::string_view path, bool student) {
  const bool get = request.method() == http::verb::get, post = request.method() == http::verb::post;
  // The page comes before the sign-in check, because a browser without a session has to be able to
  // load it.
  if (path == "/instructor" || path == "/instructor/") {
    if (!get) return plain(request, http::status::method_not_allowed);
    auto file = pages_.find(INSTRUCTOR_PAGE);
    if (!file) return plain(request, http::status::not_found, "not found");
    Response response = answer(request, http::status::ok, file->contentType, std::move(file->bytes));
    // Replaces the no-store that answer() set: the browser may keep the page but has to ask again
    // before using it.
    response.set(http::field::cache_control, "no-cache");
    return response;
  }
  // No refusal() here, since there is no session yet; signIn makes the cross-site check itself.
  if (path == "/instructor/signin") {
    if (!post) return plain(request, http::status::method_not_allowed);
    return std::nullopt;
  }
  const auto method = METHODS.find(path);
  if (method == METHODS.end()) return plain(request, http::status::not_found, "not found");
  if (request.method() != method->second) return plain(request, http::status::method_not_allowed);
  // From here on the request is the instructor's, and a POST has passed the cross-site check. The
  // branches below rely on that and do not ask again.
  if (std::optional<Response> refused = refusal(request, student)) return refused;
  if (path == "/instructor/session") return answer(request, http::status::ok, "application/json", "{\"role\":\"instructor\"}");
  if (path == "/instructor/signout") return signOut(request);
  // Looks afresh, so a change made a moment ago shows; the event streams then share this look
  // until it is too old.
  if (path == "/instructor/class") return answer(request, http::status::ok, "application/json", classView(true).json);
  if (path == "/instructor/end") return endSession(request);
  if (path == "/instructor/records.csv") return recordsCsvAnswer(request);
  if (path == "/instructor/roster") return answer(request, http::status::ok, "application/json", rosterJson(readCourseRecords(classroom_)));
  if (path == "/instructor/roster/add" || path == "/instructor/roster/remove" || path == "/instructor/passphrase") return std::nullopt;
  // The WebSocket and event stream paths end here when they come as plain requests.
  return plain(request, http::status::bad_request, "a WebSocket or an event stream is expected here");
}

asio::awaitable<Response> InstructorDesk::signIn(const Request& request, const std::string& address) {
  if (std::optional<Response> refused = links_.refusedCrossSite(request)) co_return std::move(*refused);
  // Asked before the password is hashed, so an address that must wait costs the hashing thread
  // nothing.
  if (!limit_.allow(address, SignInLimit::Clock::now())) co_return links_.tooManyTries(request, address, "instructor");
  std::string password = field(parseForm(request.body()), "password");
  bool set = false, right = false;
  // The captured locals live in this coroutine's frame, which stays suspended until the work is
  // done. Both answers are fetched in one trip, and the password is not compared when none is set.
  co_await links_.offLoop([this, &set, &right, &password] {
    set = classroom_.instructorPasswordSet();
    right = set && classroom_.instructorPasswordIs(password);
  });
  if (!set) co_return plain(request, http::status::forbidden, NO_PASSWORD);
  if (!right) {
    links_.signInRefused(address, "instructor");
    co_return plain(request, http::status::unauthorized, NOT_RIGHT);
  }
  const std::string token = newSessionToken();
  // Each sign-in has its own entry, so several browsers can be signed in side by side and signing
  // one out leaves the others.
  instructors_[token] = Clock::now();
  log("the instructor signed in from " + address);
  Response response = plain(request, http::status::no_content);
  response.set(http::field::set_cookie, sessionCookie(token, secureCookies_));
  co_return response;
}

Response InstructorDesk::signOut(const Request& request) {
  if (const auto token = instructorToken(request)) instructors_.erase(*token);
  log("the instructor signed out");
  // The machine is shared between the sign-ins, so it ends when the last of them is gone.
  if (instructors_.empty() && machine_) {
    machine_->end();
    machine_.reset();
  }
  Response response = plain(request, http::status::no_content);
  response.set(http::field::set_cookie, expiredSessionCookie(secureCookies_));
  return response;
}

Response InstructorDesk::endSession(const Request& request) {
  // A number that is not well formed and one without a session get the same 404.
  const std::optional<std::string> student = studentNumberOf(field(parseForm(request.body()), "student"));
  if (!student || !sessions_.contains(*student))
    return plain(request, http::status::not_found, "Student " + (student ? *student : std::string()) + " has no session.");
  log("student " + *student + ": the session was ended by the instructor");
  links_.endStudent(*student);
  return plain(request, http::status::no_content);
}

Response InstructorDesk::recordsCsvAnswer(const Request& request) {
  Response response = answer(request, http::status::ok, "text/csv; charset=utf-8", recordsCsv(readCourseRecords(classroom_)));
  response.set(http::field::content_disposition, "attachment; filename=\"records.csv\"");
  return response;
}

asio::awaitable<Response> InstructorDesk::rosterAdd(const Request& request) {
  const auto form = parseForm(request.body());
  const auto typed = rosterAdditionOf(field(form, "student"), field(form, "name"));
  if (const auto* mistake = std::get_if<RosterMistake>(&typed)) co_return plain(request, http::status::bad_request, mistake->message);
  const RosterAddition student = std::get<RosterAddition>(typed);
  RosterChange change = RosterChange::Done;
  try {
    // Waits on the desk's own records thread. An exception thrown there arrives at this co_await:
    // a locked record file becomes a 503 that invites another try, any other system error is
    // logged and becomes a 500.
    co_await runOffLoop(records_, executor_, [this, &student, &change] { change = addToRoster(classroom_, student); });
  } catch (const RecordLocked&) {
    co_return plain(request, http::status::service_unavailable, IN_USE);
  } catch (const SystemError& e) {
    log("student " + student.number + " could not be added to the roster: " + e.what());
    co_return plain(request, http::status::internal_server_error, "The record file cannot be written.");
  }
  // Two outcomes refuse the addition; anything else goes on to the log line and the 204.
  switch (change) {
    case RosterChange::AlreadyThere:
      co_return plain(request, http::status::conflict, "Student " + student.number + " is already on the roster.");
    case RosterChange::NoRecordFile:
      co_return plain(request, http::status::conflict, "No lesson of the course keeps a record file.");
    default: break;
  }
  log("student " + student.number + " was added to the roster");
  co_return plain(request, http::status::no_content);
}

asio::awaitable<Response> InstructorDesk::rosterRemove(const Request& request) {
  const std::string typed = field(parseForm(request.body()), "student");
  const std::optional<std::string> student = studentNumberOf(typed);
  // Refused here, before the records thread is given any work, so the dereferences below have a
  // value.
  if (!student) co_return plain(request, http::status::bad_request, "A student number is digits only, at most 15 of them.");
  RosterChange change = RosterChange::Done;
  try {
    co_await runOffLoop(records_, executor_, [this, &student, &change] { change = removeFromRoster(classroom_, *student); });
  } catch (const RecordLocked&) {
    co_return plain(request, http::status::service_unavailable, IN_USE);
  } catch (const SystemError& e) {
    log("student " + *student + " could not be removed from the roster: " + e.what());
    co_return plain(request, http::status::internal_server_error, "The record file cannot be written.");
  }
  // A removal that found nothing to remove is told apart from one that was made, and is not logged
  // as a change.
  if (change == RosterChange::NotThere) co_return plain(request, http::status::not_found, "Student " + *student + " is not on the roster.");
  log("student " + *student + " was removed from the roster");
  co_return plain(request, http::status::no_content);
}

asio::awaitable<Response> InstructorDesk::passphrase(const Request& request) {
  const std::string typed = field(parseForm(request.body()), "passphrase");
  if (typed.size() < SHORTEST_SECRET)
    co_return plain(request, http::status::bad_request, "The passphrase must be at least 8 characters long.");
  try {
    // What setPassphrase throws comes out here, so the success below is logged and answered just
    // when it returned.
    co_await links_.offLoop([this, &typed] { classroom_.setPassphrase(typed); });
  } catch (const ClassroomError& e) {
    log(std::string("the class passphrase could not be set: ") + e.what());
    co_return plain(request, http::status::internal_server_error, "The passphrase cannot be kept: classroom.conf cannot be written.");
  }
  log("the instructor set a new class passphrase");
  co_return plain(request, http::status::no_content);
}

// Each return fills either refusal or session. The checks run from the path to the sign-in to the
// page's origin, so a stranger does not learn which students have a session or whether there is a
// machine.
InstructorDesk::Upgrade InstructorDesk::upgrade(const Request& request, bool student) {
  const std::string_view target = request.target();
  const std::string_view path = target.substr(0, target.find('?'));
  Upgrade upgrade;
  if (path != "/instructor/ws" && path != "/instructor/watch") {
    upgrade.refusal = plain(request, http::status::not_found, "not found");
    return upgrade;
  }
  if (auto refused = refusal(request, student)) {
    upgrade.refusal = std::move(refused);
    return upgrade;
  }
  // An upgrade is a GET, which refusal() lets through without looking at its origin, and browsers
  // let any site open a WebSocket to another, so the origin is checked here.
  if (!links_.ownPage(request)) {
    upgrade.refusal = plain(request, http::status::forbidden);
    return upgrade;
  }
  if (path == "/instructor/watch") {
    const std::optional<std::string> watched = studentNumberOf(queryValue(target, "student"));
    // A missing or malformed number is treated like an unknown student: both give end() and the
    // 404. For ?student=1001 the session under "1001" is looked up.
    const auto found = watched ? sessions_.find(*watched) : sessions_.end();
    if (found == sessions_.end()) {
      upgrade.refusal = plain(request, http::status::not_found, "The student has no session.");
      return upgrade;
    }
    // A share in the session, so it stays valid for the watcher even when the server drops it from
    // its map.
    upgrade.session = found->second;
    upgrade.watching = true;
    return upgrade;
  }
  const std::optional<std::filesystem::path> home = classroom_.instructorMachine();
  if (!home) {
    upgrade.refusal = plain(request, http::status::not_found, NO_MACHINE);
    return upgrade;
  }
  // A second page or a reconnecting one joins the machine that is already there; the lock is
  // needed just to make one.
  if (!machine_) {
    std::shared_ptr<MachineLock> lock;
    try {
      // Three outcomes: a lock, null when another server of the classroom holds it, or an
      // exception when locking itself failed. machineLock_ is weak, so the desk does not keep the
      // lock alive.
      lock = shareOrTake(machineLock_, *home);
    } catch (const std::exception& e) {
      std::clog << "ks-web: the instructor's machine cannot be locked: " << e.what() << std::endl;
      upgrade.refusal = plain(request, http::status::internal_server_error, "The instructor's machine cannot be used.");
      return upgrade;
    }
    if (!lock) {
      upgrade.refusal = plain(request, http::status::conflict, MACHINE_ELSEWHERE);
      return upgrade;
    }
    machine_ = std::make_shared<StudentSession>(
        executor_, "instructor", *home, classroom_.config().idleTime,
        [this](StudentSession& ended) {
          // An ended session may report late, when machine_ is already empty or holds a newer one;
          // the comparison keeps it from ending its successor. The callback uses the desk, which
          // must still exist then.
          if (machine_.get() == &ended) {
            machine_->end();
            machine_.reset();
          }
        },
        links_.confinement);
    // The session takes over the lock, which ties the lock to the machine and not to this request.
    machine_->keep(std::move(lock));
  }
  upgrade.session = machine_;
  return upgrade;
}

void InstructorDesk::stop(std::function<void()> done) {
  // Event streams look their token up at each tick, so an empty map ends them within about half a
  // second.
  instructors_.clear();
  if (!machine_) {
    done();
    return;
  }
  // machine_ is emptied first, so the callback given in upgrade finds no match and does not end
  // the machine a second time; the local share keeps it alive through the call.
  const auto machine = std::exchange(machine_, {});
  machine->end(std::move(done));
}

}  // namespace ks::web
