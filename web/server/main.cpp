// ks-web: the web classroom. Serves a classroom folder made by ks-setup --classroom: the page,
// the students' sign-in, and for each signed-in student KSMENU on the student's machine with the
// page as its monitor.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/escape_controls.h"
#include "programs/command_line.h"
#include "web/server/classroom.h"
#include "web/server/page_files.h"
#include "web/server/web_server.h"

namespace {

constexpr std::string_view USAGE =
    "usage: ks-web --classroom DIR [--listen ADDRESS:PORT] [--page-dir DIR] [--tls-cert FILE --tls-key FILE]\n"
    "       ks-web --classroom DIR --set-instructor-password\n"
    "  Serves the web classroom DIR (made by ks-setup --classroom) at ADDRESS:PORT (default: the\n"
    "  classroom.conf's listen, else 127.0.0.1:8080): students sign in with their student number\n"
    "  and the class passphrase and take their lessons in the browser. --page-dir serves the page's\n"
    "  files from a folder instead of those built in; --tls-cert and --tls-key (PEM) serve HTTPS.\n"
    "  --set-instructor-password reads the password of the instructor's page (/instructor) from\n"
    "  standard input, one line of at least 8 characters, and keeps its hash in classroom.conf.\n";

constexpr std::size_t SHORTEST_PASSWORD = 8;

struct Options {
  std::string classroom;
  std::optional<std::string> listen, pageDir, tlsCert, tlsKey;
  bool setInstructorPassword = false;
};

std::optional<Options> parse(int argc, char** argv) {
  Options options;
  std::optional<std::string> classroom;
  for (int i = 1; i < argc; i += 2) {
    const std::string_view name = argv[i];
    if (name == "--set-instructor-password") {
      if (options.setInstructorPassword) return std::nullopt;
      options.setInstructorPassword = true;
      --i;
      continue;
    }
    if (i + 1 >= argc || !*argv[i + 1]) return std::nullopt;
    std::optional<std::string>* option = name == "--classroom"  ? &classroom
                                         : name == "--listen"   ? &options.listen
                                         : name == "--page-dir" ? &options.pageDir
                                         : name == "--tls-cert" ? &options.tlsCert
                                         : name == "--tls-key"  ? &options.tlsKey
                                                                : nullptr;
    if (!option || *option) return std::nullopt;
    *option = argv[i + 1];
  }
  if (!classroom || options.tlsCert.has_value() != options.tlsKey.has_value()) return std::nullopt;
  if (options.setInstructorPassword && (options.listen || options.pageDir || options.tlsCert)) return std::nullopt;
  options.classroom = *classroom;
  return options;
}

// One line of standard input (a terminal does not echo it) as the instructor's password.
int setInstructorPassword(const ks::web::Classroom& classroom) {
  const bool terminal = ::isatty(STDIN_FILENO);
  termios saved{};
  if (terminal) {
    std::cerr << "The instructor's password (at least " << SHORTEST_PASSWORD << " characters): " << std::flush;
    ::tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string password;
  const bool read = static_cast<bool>(std::getline(std::cin, password));
  if (terminal) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::cerr << '\n';
  }
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (!read || password.size() < SHORTEST_PASSWORD) {
    std::cerr << "ks-web: the instructor's password must be at least " << SHORTEST_PASSWORD << " characters; nothing was changed\n";
    return 1;
  }
  try {
    classroom.setInstructorPassword(password);
  } catch (const std::exception& e) {
    std::cerr << "ks-web: " << ks::escapeControls(e.what()) << '\n';
    return 1;
  }
  std::cout << "The instructor password is set." << std::endl;
  return 0;
}

int run(const Options& options) {
  using namespace ks::web;
  std::optional<Classroom> classroom;
  try {
    classroom.emplace(options.classroom);
  } catch (const std::exception& e) {
    std::cerr << "ks-web: " << ks::escapeControls(e.what()) << '\n';
    return 1;
  }
  if (options.setInstructorPassword) return setInstructorPassword(*classroom);
  const PageFiles pages = options.pageDir ? PageFiles(*options.pageDir) : PageFiles();
  ::signal(SIGPIPE, SIG_IGN);
  boost::asio::io_context io(1);
  std::optional<WebServer> server;
  try {
    server.emplace(io, *classroom, pages,
                   ServerOptions{options.listen.value_or(classroom->config().listen),
                                 options.tlsCert ? std::optional<std::filesystem::path>(*options.tlsCert) : std::nullopt,
                                 options.tlsKey ? std::optional<std::filesystem::path>(*options.tlsKey) : std::nullopt});
  } catch (const std::exception& e) {
    std::cerr << "ks-web: " << ks::escapeControls(e.what()) << '\n';
    return 1;
  }
  const auto at = server->endpoint();
  const std::string host = at.address().is_v6() ? "[" + at.address().to_string() + "]" : at.address().to_string();
  std::cout << "ks-web: the classroom " << ks::escapeControls(classroom->folder().string()) << " is open at "
            << (server->tls() ? "https://" : "http://") << host << ":" << at.port() << "/" << std::endl;
  boost::asio::signal_set stopping(io, SIGINT, SIGTERM, SIGHUP);
  stopping.async_wait([&](const boost::system::error_code& error, int) {
    if (error) return;
    std::clog << "ks-web: stopping: the students' programs end" << std::endl;
    server->stop([&io] { io.stop(); });
  });
  // What goes wrong in one connection or session is that one's: the class goes on.
  for (;;) {
    try {
      io.run();
      return 0;
    } catch (const std::exception& e) {
      std::clog << "ks-web: " << ks::escapeControls(e.what()) << std::endl;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const ks::ProgramInfo KS_WEB{"ks-web", "The web classroom: students take their lessons in a web browser, with this server as\n"
                                         "the monitor of each student's machine.",
                               USAGE, {"--classroom", "--listen", "--page-dir", "--tls-cert", "--tls-key", "--set-instructor-password"}};
  if (const auto status = ks::answerCommandLine(KS_WEB, argc, argv)) return *status;
  const std::optional<Options> options = parse(argc, argv);
  if (!options) {
    std::cerr << USAGE;
    return 2;
  }
  return run(*options);
}
