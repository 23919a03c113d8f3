#include "web/server/web_server.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <chrono>
#include <iostream>
#include <map>
#include <stdexcept>
#include <system_error>

#include "platform/backends/window/monitor_protocol.h"
#include "web/server/classroom.h"
#include "web/server/http_answer.h"
#include "web/server/http_rules.h"
#include "web/server/machine_lock.h"
#include "web/server/instructor_desk.h"
#include "web/server/monitor_framing.h"
#include "web/server/off_loop.h"
#include "web/server/page_files.h"
#include "web/server/page_outbox.h"
#include "web/server/request_reader.h"
#include "web/server/sign_in_limit.h"
#include "web/server/student_session.h"
#include "web/server/waiting_connections.h"

namespace ks::web {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// A Key message is at most 6 bytes; anything up to PAGE_MESSAGE_LIMIT is read and refused
// with 1008, anything longer than this is not read at all.
constexpr std::size_t PAGE_FRAME_LIMIT = 4096;
constexpr auto TLS_SHUTDOWN_TIME = std::chrono::seconds(10);
constexpr auto ACCEPT_RETRY_TIME = std::chrono::milliseconds(100);
// permessage-deflate with its context kept between messages: a typed character is a Screen
// message that differs from the one before in a cell or two, so the window must reach back over
// a whole Screen (4 KB). 8 KB of window and a small hash table keep two hundred pages small.
constexpr int DEFLATE_WINDOW_BITS = 13;
constexpr int DEFLATE_MEMORY_LEVEL = 4;
constexpr int INFLATE_WINDOW_BITS = 9;  // what the page sends is a few bytes

constexpr std::string_view NOT_RIGHT = "The student number or the class passphrase is not right.";
constexpr std::string_view TOO_MANY = "Too many tries. Wait a minute and try again.";
constexpr std::string_view FULL = "The classroom is full. Ask your instructor.";
constexpr std::string_view NOT_OUR_PAGE = "This request did not come from the classroom's page.";
constexpr std::string_view NOT_A_FORM = "A form was expected.";
constexpr auto TELL_PAUSED_EVERY = std::chrono::minutes(1);  // an address's unheard sign-ins, in the log
constexpr std::size_t TOLD_PAUSED_TIDY_ABOVE = 4096;

constexpr std::string_view ELSEWHERE =
    "You are signed in on another server of this classroom. Sign out there, or wait until that session ends, then try again.";

void log(const std::string& what) { std::clog << "ks-web: " << what << std::endl; }

// Whether the answer gives the page a session cookie (a sign-in's; a sign-out's takes it away).
bool signsIn(const Response& response) {
  const auto found = response.find(http::field::set_cookie);
  if (found == response.end()) return false;
  const std::string_view cookie = found->value();
  return cookie.starts_with(SESSION_COOKIE) && cookie.size() > SESSION_COOKIE.size() + 1 && cookie[SESSION_COOKIE.size()] == '=' &&
         cookie[SESSION_COOKIE.size() + 1] != ';';
}

}  // namespace

struct WebServer::Impl : std::enable_shared_from_this<Impl> {
  Impl(asio::io_context& io, Classroom& classroom, const PageFiles& pages, const ServerOptions& options)
      : io(io),
        classroom(classroom),
        pages(pages),
        acceptor(io),
        limit(classroom.config().signInTries, classroom.config().signInPause, classroom.config().signInLongestPause),
        waiting(static_cast<std::size_t>(classroom.config().waitingConnections), static_cast<std::size_t>(classroom.config().waitingPerAddress)),
        ssl(asio::ssl::context::tls_server),
        sandboxed(options.sandboxed) {
    if (options.tlsCertificate || options.tlsKey) {
      if (!options.tlsCertificate || !options.tlsKey) throw std::runtime_error("TLS needs both --tls-cert and --tls-key");
      ssl.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 | asio::ssl::context::no_sslv3 |
                      asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
      try {
        ssl.use_certificate_chain_file(options.tlsCertificate->string());
        ssl.use_private_key_file(options.tlsKey->string(), asio::ssl::context::pem);
      } catch (const boost::system::system_error& e) {
        throw std::runtime_error("the TLS certificate or key cannot be used: " + std::string(e.what()));
      }
      tls = true;
    }
    const tcp::endpoint at = listenEndpoint(options.listen);
    acceptor.open(at.protocol());
    acceptor.set_option(asio::socket_base::reuse_address(true));
    acceptor.bind(at);
    acceptor.listen();
    desk = std::make_unique<InstructorDesk>(
        io.get_executor(), classroom, limit, sessions, pages, secureCookies(),
        InstructorDesk::Links{[this](const Request& request) { return ownPage(request); },
                              [this](const Request& request) { return refusedCrossSite(request); },
                              [this](const std::string& address, std::string_view which) { signInRefused(address, which); },
                              [this](const Request& request, const std::string& address, std::string_view which) {
                                return tooManyTries(request, address, which);
                              },
                              [this](const std::string& student) { signOut(student, {}, CloseCode::EndedByInstructor); },
                              [this](std::function<void()> work) { return offLoop(std::move(work)); },
                              // The Author and the Preparer replace lessons in the course.
                              [this] {
                                const Classroom& room = this->classroom;
                                const auto machine = room.instructorMachine();
                                return Confinement{sandboxed, room.course(), {room.course()}, room.config().limits,
                                                   machine ? room.programFiles(*machine) : std::vector<std::filesystem::path>{}};
                              }});
  }

  // -- the sessions ------------------------------------------------------------------------
  std::shared_ptr<StudentSession> sessionOf(const Request& request) {
    const auto token = sessionCookieOf(headerOf(request, http::field::cookie));
    if (!token) return nullptr;
    const auto found = studentOfToken.find(*token);
    if (found == studentOfToken.end()) return nullptr;
    return sessions.at(found->second);
  }

  void signOut(const std::string& student, std::function<void()> ended = {}, CloseCode pageClose = CloseCode::NotSignedIn) {
    const auto found = sessions.find(student);
    if (found == sessions.end()) return;
    const std::shared_ptr<StudentSession> session = found->second;
    sessions.erase(found);
    std::erase_if(studentOfToken, [&student](const auto& entry) { return entry.second == student; });
    session->end(std::move(ended), pageClose);
  }

  std::shared_ptr<StudentSession> openSession(const std::string& student, const std::filesystem::path& home) {
    auto& session = sessions[student];
    if (session) {
      std::erase_if(studentOfToken, [&student](const auto& entry) { return entry.second == student; });
      session->takenOver();
      return session;
    }
    std::weak_ptr<Impl> weak = weak_from_this();
    session = std::make_shared<StudentSession>(
        io.get_executor(), student, home, classroom.config().idleTime,
        [weak](StudentSession& ended) {
          if (const auto self = weak.lock()) self->signOut(ended.student());
        },
        [this] {
          return Confinement{sandboxed, classroom.course(), classroom.recordFilePaths(), classroom.config().limits,
                             classroom.programFiles(classroom.machineTemplate())};
        });
    return session;
  }

  // The student's machine for this server alone, or null while another server of the classroom
  // has it.
  std::shared_ptr<MachineLock> machineLockOf(const std::string& student) {
    std::erase_if(machineLocks, [&student](const auto& entry) { return entry.first != student && entry.second.expired(); });
    return shareOrTake(machineLocks[student], classroom.folder() / CLASSROOM_STUDENTS / student);
  }

  // Secure under TLS, and behind a proxy that serves HTTPS for this server (its origin https://):
  // the cookie never goes out in clear, not even to a plain address of the same proxy.
  bool secureCookies() const { return tls || classroom.config().origin.starts_with("https://"); }

  // Whether the request comes from a page of this server (Origin required: browsers send it with
  // every POST and WebSocket).
  bool ownPage(const Request& request) const {
    const auto origin = request.find(http::field::origin);
    return fromOwnPage(origin == request.end() ? std::nullopt : std::optional<std::string_view>(origin->value()),
                       headerOf(request, http::field::sec_fetch_site),
                       ownOrigin(classroom.config().origin, headerOf(request, http::field::host), tls));
  }

  // What every POST is refused with when another site's page (or a program posing as a page)
  // sent it: 403 without our Origin, 415 for a body that is not a form; none when it may go on.
  std::optional<Response> refusedCrossSite(const Request& request) const {
    if (!ownPage(request)) return plain(request, http::status::forbidden, NOT_OUR_PAGE);
    if (!isFormBody(headerOf(request, http::field::content_type))) return plain(request, http::status::unsupported_media_type, NOT_A_FORM);
    return std::nullopt;
  }

  // A wrong passphrase or password: counted against the address, and said on the log with the
  // address and which sign-in it was (never what was typed).
  void signInRefused(const std::string& address, std::string_view which) {
    const auto wait = limit.refused(address, SignInLimit::Clock::now());
    log(aSignIn(which) + " from " + address + " was refused");
    if (wait > SignInLimit::Clock::duration::zero())
      log("sign-ins from " + address + " are refused unheard for " + std::to_string(secondsOf(wait)) + " s: too many were refused");
  }

  // The answer to a sign-in of an address that must wait; said on the log once a minute per address.
  Response tooManyTries(const Request& request, const std::string& address, std::string_view which) {
    const auto now = SignInLimit::Clock::now();
    const long wait = secondsOf(limit.waitOf(address, now));
    if (toldPaused.size() > TOLD_PAUSED_TIDY_ABOVE)
      std::erase_if(toldPaused, [now](const auto& entry) { return now - entry.second >= TELL_PAUSED_EVERY; });
    auto [told, first] = toldPaused.try_emplace(address, now);
    if (first || now - told->second >= TELL_PAUSED_EVERY) {
      told->second = now;
      log(aSignIn(which) + " from " + address + " was refused unheard: it must wait " + std::to_string(wait) + " s");
    }
    Response response = plain(request, http::status::too_many_requests, TOO_MANY);
    response.set(http::field::retry_after, std::to_string(wait));
    return response;
  }

  // "a student sign-in", "an instructor sign-in"
  static std::string aSignIn(std::string_view which) {
    return (which.starts_with('i') ? "an " : "a ") + std::string(which) + " sign-in";
  }

  static long secondsOf(SignInLimit::Clock::duration wait) {
    return static_cast<long>(std::chrono::ceil<std::chrono::seconds>(wait).count());
  }

  // Work on the hashing thread (Argon2id); what it throws is thrown here.
  asio::awaitable<void> offLoop(std::function<void()> work) { return runOffLoop(hashing, io.get_executor(), std::move(work)); }

  // Argon2id on the hashing thread; the answer comes back to the loop's.
  asio::awaitable<bool> checkPassphrase(std::string passphrase) {
    bool right = false;
    co_await offLoop([this, &right, &passphrase] { right = classroom.passphraseIs(passphrase); });
    co_return right;
  }

  // -- the HTTP answers ----------------------------------------------------------------------
  asio::awaitable<Response> signIn(const Request& request, const std::string& address) {
    if (auto refused = refusedCrossSite(request)) co_return std::move(*refused);
    if (!limit.allow(address, SignInLimit::Clock::now())) co_return tooManyTries(request, address, "student");
    const auto form = parseForm(request.body());
    std::string typed, passphrase;
    if (form) {
      if (const auto f = form->find("student"); f != form->end()) typed = f->second;
      if (const auto f = form->find("passphrase"); f != form->end()) passphrase = f->second;
    }
    // The passphrase is checked whatever the number, so that the answer's time tells nothing.
    const bool rightPassphrase = co_await checkPassphrase(std::move(passphrase));
    const std::optional<std::string> student = studentNumberOf(typed);
    if (!rightPassphrase || !student || !classroom.registered(*student)) {
      signInRefused(address, "student");
      co_return plain(request, http::status::unauthorized, NOT_RIGHT);
    }
    if (!sessions.contains(*student) && sessions.size() >= static_cast<std::size_t>(classroom.config().maxSessions))
      co_return plain(request, http::status::service_unavailable, FULL);
    std::filesystem::path home;
    std::shared_ptr<MachineLock> lock;
    try {
      // Taken before the machine is made: two servers never make one student's machine at once.
      if (!sessions.contains(*student) && !(lock = machineLockOf(*student))) {
        log("student " + *student + " is signed in on another server: the sign-in from " + address + " was refused");
        co_return plain(request, http::status::conflict, ELSEWHERE);
      }
      home = classroom.machineOf(*student);
    } catch (const std::exception& e) {
      log("student " + *student + ": the machine folder cannot be made: " + e.what());
      co_return plain(request, http::status::internal_server_error, "The student's machine cannot be made. Ask your instructor.");
    }
    const std::shared_ptr<StudentSession> session = openSession(*student, home);
    if (lock) session->keep(std::move(lock));
    session->signedIn();
    const std::string token = newSessionToken();
    studentOfToken[token] = *student;
    log("student " + *student + " signed in from " + address);
    Response response = plain(request, http::status::no_content);
    response.set(http::field::set_cookie, sessionCookie(token, secureCookies()));
    co_return response;
  }

  Response sessionAnswer(const Request& request) {
    const auto session = sessionOf(request);
    if (!session) return plain(request, http::status::unauthorized, "not signed in");
    return answer(request, http::status::ok, "application/json", "{\"student\":\"" + session->student() + "\"}");
  }

  Response signOutAnswer(const Request& request) {
    if (auto refused = refusedCrossSite(request)) return std::move(*refused);
    if (const auto session = sessionOf(request)) {
      log("student " + session->student() + " signed out");
      signOut(session->student());
    }
    Response response = plain(request, http::status::no_content);
    response.set(http::field::set_cookie, expiredSessionCookie(secureCookies()));
    return response;
  }

  Response fileAnswer(const Request& request) {
    const auto file = pages.find(request.target());
    if (!file) return plain(request, http::status::not_found, "not found");
    Response response = answer(request, http::status::ok, file->contentType, std::move(file->bytes));
    response.set(http::field::cache_control, "no-cache");
    return response;
  }

  asio::awaitable<Response> answerRequest(const Request& request, const std::string& address) {
    const std::string_view target = request.target();
    const std::string_view path = target.substr(0, target.find('?'));
    if (InstructorDesk::handles(path)) co_return co_await desk->respond(request, address, sessionOf(request) != nullptr);
    if (path == "/signin") {
      if (request.method() != http::verb::post) co_return plain(request, http::status::method_not_allowed);
      co_return co_await signIn(request, address);
    }
    if (path == "/signout") {
      if (request.method() != http::verb::post) co_return plain(request, http::status::method_not_allowed);
      co_return signOutAnswer(request);
    }
    if (request.method() != http::verb::get) co_return plain(request, http::status::method_not_allowed);
    if (path == "/session") co_return sessionAnswer(request);
    if (path == "/ws") co_return plain(request, http::status::bad_request, "a WebSocket is expected here");
    co_return fileAnswer(request);
  }

  // -- a page's WebSocket ---------------------------------------------------------------------
  template <class Stream>
  class Page final : public PageLink, public std::enable_shared_from_this<Page<Stream>> {
   public:
    explicit Page(Stream stream) : ws(std::move(stream)) {}
    websocket::stream<Stream> ws;

    void send(SharedBytes message) override {
      if (closing) return;
      outbox.put(std::move(message));
      pump();
    }
    void close(CloseCode code) override {
      if (closing) return;
      closing = code;
      pump();
    }

   private:
    void pump() {
      if (writing) return;
      writing = true;
      asio::co_spawn(ws.get_executor(), write(this->shared_from_this()), asio::detached);
    }
    static asio::awaitable<void> write(std::shared_ptr<Page> self) {
      boost::system::error_code error;
      while (!self->closing && !self->outbox.empty()) {
        const SharedBytes message = self->outbox.take();
        co_await self->ws.async_write(asio::buffer(*message), asio::redirect_error(asio::use_awaitable, error));
        if (error) break;
      }
      if (self->closing && !error && !self->closed) {
        self->closed = true;
        websocket::close_reason reason;
        reason.code = static_cast<std::uint16_t>(*self->closing);
        const std::string_view text = closeReason(*self->closing);
        reason.reason.assign(text.data(), text.size());
        co_await self->ws.async_close(reason, asio::redirect_error(asio::use_awaitable, error));
      }
      self->writing = false;
    }

    PageOutbox outbox;
    bool writing = false;
    bool closed = false;
    std::optional<CloseCode> closing;
  };

  template <class Stream>
  asio::awaitable<void> servePage(Stream stream, Request request, std::shared_ptr<StudentSession> session, bool watching = false) {
    const auto page = std::make_shared<Page<Stream>>(std::move(stream));
    auto& ws = page->ws;
    beast::get_lowest_layer(ws).expires_never();
    // Beast pings after half the idle time without a word from the page, and drops the page
    // after the whole of it.
    ws.set_option(websocket::stream_base::timeout{classroom.config().requestTime, classroom.config().pageIdleTime, true});
    ws.set_option(websocket::stream_base::decorator([](websocket::response_type& response) { secure(response); }));
    websocket::permessage_deflate deflate;
    deflate.server_enable = true;
    deflate.server_max_window_bits = DEFLATE_WINDOW_BITS;
    deflate.client_max_window_bits = INFLATE_WINDOW_BITS;
    deflate.memLevel = DEFLATE_MEMORY_LEVEL;
    ws.set_option(deflate);
    ws.read_message_max(PAGE_FRAME_LIMIT);
    ws.binary(true);
    boost::system::error_code error;
    co_await ws.async_accept(request, asio::redirect_error(asio::use_awaitable, error));
    if (error) co_return;
    if (watching)
      session->watch(page);
    else
      session->attach(page);
    beast::flat_buffer buffer;
    for (;;) {
      buffer.clear();
      co_await ws.async_read(buffer, asio::redirect_error(asio::use_awaitable, error));
      if (error) break;
      const auto bytes = std::span(static_cast<const std::uint8_t*>(buffer.data().data()), buffer.size());
      if (watching) {
        // A page that looks on has nothing to say: its keys never reach the student's program.
        log("student " + session->student() + ": a watching page sent a message: it is closed");
        page->close(CloseCode::PolicyViolation);
        break;
      }
      const std::optional<std::string> keyMessage = pageKeyMessage(bytes, ws.got_binary());
      if (!keyMessage) {
        log("student " + session->student() + ": the page sent what is not a key: it is closed");
        page->close(CloseCode::PolicyViolation);
        break;
      }
      session->key(*keyMessage);
    }
    if (watching)
      session->unwatch(page.get());
    else
      session->detach(page.get());
    // What is left of the close is the page's writer's; reading on lets the close finish.
    while (!error) {
      buffer.clear();
      co_await ws.async_read(buffer, asio::redirect_error(asio::use_awaitable, error));
    }
  }

  // -- connections ----------------------------------------------------------------------------
  // `waitingPlace` is the connection's place among those not signed in yet, left as soon as a
  // request shows a signed-in session.
  template <class Stream>
  asio::awaitable<void> serveHttp(Stream stream, std::string address, WaitingConnections::Place waitingPlace) {
    const auto self = shared_from_this();
    beast::flat_buffer buffer;
    for (;;) {
      RequestParser parser;
      limitRequest(parser);
      // The whole request within the time, from the moment the connection waits for it: a
      // client that sends its head a byte at a time is cut off all the same.
      beast::get_lowest_layer(stream).expires_after(classroom.config().requestTime);
      boost::system::error_code error;
      co_await http::async_read(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, error));
      if (error) {
        if (const auto refusal = refusalOf(error)) {
          Response response = plain(Request{}, *refusal);
          response.keep_alive(false);
          co_await http::async_write(stream, response, asio::redirect_error(asio::use_awaitable, error));
        }
        break;
      }
      Request request = parser.release();
      if (waitingPlace.held() && (sessionOf(request) || desk->instructorSignedIn(request))) waitingPlace.leave();
      const std::string_view path = request.target().substr(0, request.target().find('?'));
      if (websocket::is_upgrade(request) && InstructorDesk::handles(path)) {
        InstructorDesk::Upgrade upgrade = desk->upgrade(request, sessionOf(request) != nullptr);
        if (upgrade.refusal) {
          upgrade.refusal->keep_alive(false);
          co_await http::async_write(stream, *upgrade.refusal, asio::redirect_error(asio::use_awaitable, error));
          break;
        }
        co_await servePage(std::move(stream), std::move(request), upgrade.session, upgrade.watching);
        co_return;
      }
      if (InstructorDesk::isEventStream(path) && request.method() == http::verb::get) {
        co_await desk->serveEvents(stream, request, sessionOf(request) != nullptr);
        break;
      }
      if (websocket::is_upgrade(request)) {
        const auto session = sessionOf(request);
        if (!session || !ownPage(request) || request.target() != "/ws") {
          Response refused = plain(request, http::status::forbidden, "not signed in");
          refused.keep_alive(false);
          co_await http::async_write(stream, refused, asio::redirect_error(asio::use_awaitable, error));
          break;
        }
        co_await servePage(std::move(stream), std::move(request), session);
        co_return;
      }
      // A proxy may add a header line of its own after the browser's: the lines read as one list.
      std::string forwarded;
      for (auto [line, end] = request.equal_range("X-Forwarded-For"); line != end; ++line)
        forwarded += (forwarded.empty() ? "" : ", ") + std::string(line->value());
      const std::string client = clientAddress(address, forwarded, classroom.config().proxies);
      Response response = co_await answerRequest(request, client);
      if (waitingPlace.held() && signsIn(response)) waitingPlace.leave();
      beast::get_lowest_layer(stream).expires_after(classroom.config().requestTime);
      co_await http::async_write(stream, response, asio::redirect_error(asio::use_awaitable, error));
      if (error || !response.keep_alive()) break;
    }
    co_await closeStream(stream);
  }

  static asio::awaitable<void> closeStream(beast::tcp_stream& stream) {
    boost::system::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    co_return;
  }
  static asio::awaitable<void> closeStream(beast::ssl_stream<beast::tcp_stream>& stream) {
    boost::system::error_code ignored;
    beast::get_lowest_layer(stream).expires_after(TLS_SHUTDOWN_TIME);
    co_await stream.async_shutdown(asio::redirect_error(asio::use_awaitable, ignored));
  }

  asio::awaitable<void> serveTls(tcp::socket socket, std::string address, WaitingConnections::Place waitingPlace) {
    beast::ssl_stream<beast::tcp_stream> stream(beast::tcp_stream(std::move(socket)), ssl);
    beast::get_lowest_layer(stream).expires_after(classroom.config().requestTime);
    boost::system::error_code error;
    co_await stream.async_handshake(asio::ssl::stream_base::server, asio::redirect_error(asio::use_awaitable, error));
    if (error) co_return;
    co_await serveHttp(std::move(stream), std::move(address), std::move(waitingPlace));
  }

  asio::awaitable<void> acceptConnections() {
    const auto self = shared_from_this();
    for (;;) {
      boost::system::error_code error;
      tcp::socket socket = co_await acceptor.async_accept(asio::redirect_error(asio::use_awaitable, error));
      if (error == asio::error::operation_aborted || !acceptor.is_open()) co_return;
      if (error) {
        // Out of file descriptors, most likely: the connection waits in the backlog, and asking
        // again at once would only spin.
        asio::steady_timer pause(io, ACCEPT_RETRY_TIME);
        co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, error));
        continue;
      }
      socket.set_option(tcp::no_delay(true), error);
      std::string address = socket.remote_endpoint(error).address().to_string();
      // Behind a proxy every connection is the proxy's: only the limit in all holds for it.
      std::optional<WaitingConnections::Place> place = waiting.enter(address, !isProxy(address, classroom.config().proxies));
      if (!place) {
        // One too many not signed in: closed at once, unread, so that it holds nothing.
        // Said once a minute at most, with how many: a flood must not flood the log as well.
        ++closedUnread;
        const auto now = std::chrono::steady_clock::now();
        if (toldClosed == std::chrono::steady_clock::time_point{} || now - toldClosed >= TELL_PAUSED_EVERY) {
          log(std::to_string(closedUnread) + " new connection" + (closedUnread == 1 ? " was" : "s were") +
              " closed at once: too many not signed in yet (the last from " + address + ")");
          toldClosed = now;
          closedUnread = 0;
        }
        socket.close(error);
        continue;
      }
      if (tls)
        asio::co_spawn(io, serveTls(std::move(socket), std::move(address), std::move(*place)), asio::detached);
      else
        asio::co_spawn(io, serveHttp(beast::tcp_stream(std::move(socket)), std::move(address), std::move(*place)), asio::detached);
    }
  }

  asio::io_context& io;
  Classroom& classroom;
  const PageFiles& pages;
  tcp::acceptor acceptor;
  SignInLimit limit;
  std::map<std::string, SignInLimit::Clock::time_point> toldPaused;  // when the log last said an address waits
  WaitingConnections waiting;
  std::size_t closedUnread = 0;  // connections closed at once since the log last said so
  std::chrono::steady_clock::time_point toldClosed{};
  asio::ssl::context ssl;
  bool tls = false;
  bool sandboxed;
  asio::thread_pool hashing{1};  // Argon2id away from the loop: one sign-in never stalls the class
  std::map<std::string, std::shared_ptr<StudentSession>> sessions;  // by student number
  std::map<std::string, std::string> studentOfToken;
  std::map<std::string, std::weak_ptr<MachineLock>> machineLocks;  // by student number
  std::unique_ptr<InstructorDesk> desk;
};

tcp::endpoint listenEndpoint(const std::string& text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon + 1 == text.size()) throw std::invalid_argument("\"" + text + "\" is not ADDRESS:PORT");
  std::string host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  const std::string port = text.substr(colon + 1);
  if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos || std::stoi(port) > 65535)
    throw std::invalid_argument("\"" + port + "\" is not a port");
  boost::system::error_code error;
  const asio::ip::address address = asio::ip::make_address(host, error);
  if (error) throw std::invalid_argument("\"" + host + "\" is not an IP address");
  return {address, static_cast<unsigned short>(std::stoi(port))};
}

WebServer::WebServer(asio::io_context& io, Classroom& classroom, const PageFiles& pages, const ServerOptions& options)
    : impl_(std::make_shared<Impl>(io, classroom, pages, options)) {
  asio::co_spawn(io, impl_->acceptConnections(), asio::detached);
}

WebServer::~WebServer() {
  boost::system::error_code ignored;
  impl_->acceptor.close(ignored);
  impl_->hashing.join();
}

tcp::endpoint WebServer::endpoint() const { return impl_->acceptor.local_endpoint(); }
bool WebServer::tls() const { return impl_->tls; }

void WebServer::stop(std::function<void()> done) {
  boost::system::error_code ignored;
  impl_->acceptor.close(ignored);
  // The students' programs and the instructor's machine.
  auto left = std::make_shared<std::size_t>(impl_->sessions.size() + 1);
  const auto oneEnded = [left, done] {
    if (--*left == 0) done();
  };
  std::vector<std::string> students;
  for (const auto& entry : impl_->sessions) students.push_back(entry.first);
  for (const std::string& student : students) impl_->signOut(student, oneEnded);
  impl_->desk->stop(oneEnded);
}

}  // namespace ks::web
