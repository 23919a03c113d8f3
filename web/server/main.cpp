// ks-web: the web classroom. Serves a classroom folder made by ks-setup --classroom: the page,
// the students' sign-in, and for each signed-in student KSMENU on the student's machine with the
// page as its monitor.
#include <linux/capability.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>
#include <sys/resource.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <array>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/escape_controls.h"
#include "programs/command_line.h"
#include "web/server/classroom.h"
#include "web/server/page_files.h"
#include "web/server/program_process.h"
#include "web/server/web_server.h"

namespace {

constexpr std::string_view USAGE =
    "usage: ks-web --classroom DIR [--listen ADDRESS:PORT] [--page-dir DIR] [--tls-cert FILE --tls-key FILE]\n"
    "              [--no-sandbox] [--allow-root]\n"
    "       ks-web --classroom DIR --set-instructor-password\n"
    "  Serves the web classroom DIR (made by ks-setup --classroom) at ADDRESS:PORT (default: the\n"
    "  classroom.conf's listen, else 127.0.0.1:8080): students sign in with their student number\n"
    "  and the class passphrase and take their lessons in the browser. --page-dir serves the page's\n"
    "  files from a folder instead of those built in; --tls-cert and --tls-key (PEM) serve HTTPS.\n"
    "  Each student's programs run in a sandbox (bubblewrap); --no-sandbox runs them unconfined\n"
    "  where there is none. ks-web refuses to serve as root but with --allow-root.\n"
    "  --set-instructor-password reads the password of the instructor's page (/instructor) from\n"
    "  standard input, one line of at least 8 characters, and keeps its hash in classroom.conf.\n";

// The prompt, the check and the refusal share this number; USAGE spells out its own 8, to be
// changed along with it.
constexpr std::size_t SHORTEST_PASSWORD = 8;

// What parse() accepted: tlsCert and tlsKey are both there or both absent, and an empty optional
// is an option that was not given.
struct Options {
  std::string classroom;
  std::optional<std::string> listen, pageDir, tlsCert, tlsKey;
  bool setInstructorPassword = false, noSandbox = false, allowRoot = false;
};

// Gives none for an unknown name, a repeated option, or a missing or empty value. Options may come
// in whatever order, since the rules between them are checked only after the loop.
std::optional<Options> parse(int argc, char** argv) {
  Options options;
  // An optional of its own lets --classroom go through the same repeat check as the others, and
  // shows afterwards whether it was given at all.
  std::optional<std::string> classroom;
  for (int i = 1; i < argc; i += 2) {
    const std::string_view name = argv[i];
    bool* flag = name == "--set-instructor-password" ? &options.setInstructorPassword
                 : name == "--no-sandbox"              ? &options.noSandbox
                 : name == "--allow-root"              ? &options.allowRoot
                                                       : nullptr;
    if (flag) {
      if (*flag) return std::nullopt;
      *flag = true;
      // A flag takes no value, so this cancels half of the loop's step of two. With "--no-sandbox
      // --classroom x", i goes 1, 0, then 2 for --classroom, whose value is at 3, and ends at 4.
      --i;
      continue;
    }
    // Checked before the name is looked up, so argv[i + 1] below is there and not empty.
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
  // Setting the password serves nothing, so options for serving are refused beside it. tlsKey
  // needs no test: the line above has made sure that it comes only with tlsCert.
  if (options.setInstructorPassword && (options.listen || options.pageDir || options.tlsCert || options.noSandbox)) return std::nullopt;
  options.classroom = *classroom;
  return options;
}

// One line of standard input (a terminal does not echo it) as the instructor's password.
int setInstructorPassword(const ks::web::Classroom& classroom) {
  // From a pipe or a file there is no prompt and no terminal setting to change, so a script can
  // hand the password in.
  const bool terminal = ::isatty(STDIN_FILENO);
  termios saved{};
  if (terminal) {
    std::cerr << "The instructor's password (at least " << SHORTEST_PASSWORD << " characters): " << std::flush;
    ::tcgetattr(STDIN_FILENO, &saved);
    // Only the echo bit differs from the saved settings, which are put back right after the read,
    // before a refusal can return.
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string password;
  // A last line without a line end still counts as read; false means that the input ended or
  // failed before it gave a character.
  const bool read = static_cast<bool>(std::getline(std::cin, password));
  if (terminal) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    // The Enter typed was not echoed either, so the cursor is still on the prompt's line.
    std::cerr << '\n';
  }
  // A line that ended in CR LF keeps its CR after getline. It goes before the length check, or
  // "1234567" and a CR would pass as 8.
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

// What the server has no use for goes before it serves: no privileges gained by what it starts,
// no capabilities handed on, no descriptor it inherited handed on, and nothing it makes
// readable beyond its own user and group.
void dropWhatIsNotNeeded() {
  ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
  ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
  ::close_range(3, ~0u, CLOSE_RANGE_CLOEXEC);
  ::umask(027);
}

// What root keeps: what the server itself may need on another user's classroom (its files, a
// port below 1024, a higher descriptor limit), and what bwrap needs to make the sandboxes (which
// drops all of them for the programs).
constexpr std::array<int, 6> SERVER_CAPABILITIES = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_NET_BIND_SERVICE,
                                                    CAP_SYS_RESOURCE, CAP_SETPCAP};
// Kept only when the programs are to be sandboxed; with --no-sandbox these go as well.
constexpr std::array<int, 6> SANDBOX_CAPABILITIES = {CAP_SYS_ADMIN, CAP_SYS_CHROOT, CAP_SETUID, CAP_SETGID, CAP_NET_ADMIN, CAP_SETFCAP};

// Root's other capabilities go for good, from this process and from all it starts.
void keepOnlyNeededCapabilities(bool sandboxed) {
  // One bit for each capability, at its own number: CAP_NET_BIND_SERVICE is 10, so it is bit 10.
  // The one is widened to 64 bits before the shift, since capability numbers go past 31.
  std::uint64_t keep = 0;
  for (const int capability : SERVER_CAPABILITIES) keep |= std::uint64_t{1} << capability;
  if (sandboxed)
    for (const int capability : SANDBOX_CAPABILITIES) keep |= std::uint64_t{1} << capability;
  // This takes the capabilities out of the bounding set, so that a program started later cannot
  // gain them on exec. The kernel answers a negative number for the first capability it does not
  // know, which ends the loop without a highest number written here.
  for (int capability = 0; ::prctl(PR_CAPBSET_READ, capability, 0, 0, 0) >= 0; ++capability)
    if (!(keep >> capability & 1)) ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  // Version 3 of the call splits each set into two 32-bit words, the first for capabilities 0 to
  // 31, the second for those from 32 up.
  std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> sets{};
  if (::syscall(SYS_capget, &header, sets.data()) != 0) return;
  for (std::size_t word = 0; word < sets.size(); ++word) {
    // Word 0 takes bits 0 to 31 of `keep`, word 1 bits 32 to 63. The highest number in the two
    // lists is CAP_SETFCAP, 31, so word 1 comes out as zero.
    const auto kept = static_cast<std::uint32_t>(keep >> (32 * word));
    // Masking can only take away: a capability that the process did not have is not asked for,
    // which capset would refuse.
    sets[word].effective &= kept;
    sets[word].permitted &= kept;
    sets[word].inheritable = 0;
  }
  ::syscall(SYS_capset, &header, sets.data());
}

// False when ks-web is not to serve: as root without --allow-root, or with no sandbox for the
// programs and no --no-sandbox.
bool checkStart(const Options& options) {
  if (::geteuid() == 0) {
    if (!options.allowRoot) {
      std::cerr << "ks-web: refused to run as root: a classroom needs no root, and every student's program would run as\n"
                   "  root too. Run it as a user of its own (the package's kestrune), or pass --allow-root.\n";
      return false;
    }
    std::clog << "ks-web: running as root (--allow-root), with only the capabilities it uses" << std::endl;
    // Done before prepareSandbox(), so that the sandbox is prepared with the capabilities that the
    // server will go on with.
    keepOnlyNeededCapabilities(!options.noSandbox);
  }
  if (options.noSandbox) {
    std::clog << "ks-web: --no-sandbox: the students' programs run unconfined, with all this user may do" << std::endl;
    return true;
  }
  // A returned text is the reason why there can be no sandbox; none means that it is ready.
  if (const std::optional<std::string> why = ks::web::prepareSandbox()) {
    std::cerr << "ks-web: the students' programs cannot be confined: " << ks::escapeControls(*why)
              << ".\n  Refused: install bubblewrap and allow user namespaces, or start with --no-sandbox (the programs\n"
                 "  then run unconfined).\n";
    return false;
  }
  return true;
}

int run(const Options& options) {
  using namespace ks::web;
  // An optional, so that the classroom can be made inside the try block and still live until run()
  // returns.
  std::optional<Classroom> classroom;
  try {
    classroom.emplace(options.classroom);
  } catch (const std::exception& e) {
    std::cerr << "ks-web: " << ks::escapeControls(e.what()) << '\n';
    return 1;
  }
  // Returns before the root and sandbox checks, so the password can be set where the server itself
  // would refuse to start.
  if (options.setInstructorPassword) return setInstructorPassword(*classroom);
  // Before checkStart(), so that whatever prepareSandbox() starts is already under the same limits
  // as the programs later.
  dropWhatIsNotNeeded();
  if (!checkStart(options)) return 1;
  // A warning only: the server starts all the same.
  if (const std::vector<std::string> reach = classroom->instructorProgramsWithinReach(); !reach.empty()) {
    std::string list;
    // At most three names are written out. Five programs a to e give "a, b, c and 2 more".
    for (std::size_t i = 0; i < reach.size() && i < 3; ++i) list += (i > 0 ? ", " : "") + reach[i];
    if (reach.size() > 3) list += " and " + std::to_string(reach.size() - 3) + " more";
    std::clog << "ks-web: the students can reach the instructor's programs (" << ks::escapeControls(list)
              << "): run ks-setup --classroom " << ks::escapeControls(classroom->folder().string())
              << " again to take them off" << std::endl;
  }
  if (!classroom->instructorMachine())
    std::clog << "ks-web: the classroom has no instructor's machine: ks-setup --classroom "
              << ks::escapeControls(classroom->folder().string()) << " makes one" << std::endl;
  // Locals go in reverse order of their making, so the classroom, the pages and `io` all outlive
  // the server that was made from them.
  const PageFiles pages = options.pageDir ? PageFiles(*options.pageDir) : PageFiles();
  ::signal(SIGPIPE, SIG_IGN);
  // A connection, a page and a program's socket each take a descriptor: a class of 200 and the
  // connections not signed in yet need more than the usual soft limit of 1024.
  if (rlimit files{}; ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    // Raising the soft limit up to the hard one needs no privilege. If it fails, the server goes
    // on with the limit it had.
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
  }
  // The 1 tells asio that a single thread runs this loop, so handlers run one after the other.
  boost::asio::io_context io(1);
  std::optional<WebServer> server;
  try {
    server.emplace(io, *classroom, pages,
                   ServerOptions{options.listen.value_or(classroom->config().listen),
                                 options.tlsCert ? std::optional<std::filesystem::path>(*options.tlsCert) : std::nullopt,
                                 options.tlsKey ? std::optional<std::filesystem::path>(*options.tlsKey) : std::nullopt,
                                 !options.noSandbox});
  } catch (const std::exception& e) {
    std::cerr << "ks-web: " << ks::escapeControls(e.what()) << '\n';
    return 1;
  }
  const auto at = server->endpoint();
  // An IPv6 address needs brackets, or its colons would run into the port's: ::1 with 8080 becomes
  // [::1]:8080.
  const std::string host = at.address().is_v6() ? "[" + at.address().to_string() + "]" : at.address().to_string();
  std::cout << "ks-web: the classroom " << ks::escapeControls(classroom->folder().string()) << " is open at "
            << (server->tls() ? "https://" : "http://") << host << ":" << at.port() << "/" << std::endl;
  boost::asio::signal_set stopping(io, SIGINT, SIGTERM, SIGHUP);
  // The wait is for one signal and is not renewed, so a second Ctrl-C does not call stop() again.
  // The references it captures stay good because io.run() is called in this same function.
  stopping.async_wait([&](const boost::system::error_code& error, int) {
    // An error means that the wait was cancelled, not that a signal came.
    if (error) return;
    std::clog << "ks-web: stopping: the students' programs end" << std::endl;
    // The loop must keep running while the server stops; only the callback ends it, and io.run()
    // then returns.
    server->stop([&io] { io.stop(); });
  });
  // What goes wrong in one connection or session is that one's: the class goes on.
  for (;;) {
    try {
      // An exception from a handler leaves run() but does not stop the io_context, so it can be
      // called again without restart() and goes on with the remaining handlers. A normal return
      // ends the program with status 0.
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
                               USAGE, {"--classroom", "--listen", "--page-dir", "--tls-cert", "--tls-key", "--set-instructor-password", "--no-sandbox",
                                        "--allow-root"},
                               /*machineFolder=*/false};
  // A status here means that the command line has been answered already; the program ends before
  // parse() sees it.
  if (const auto status = ks::answerCommandLine(KS_WEB, argc, argv)) return *status;
  const std::optional<Options> options = parse(argc, argv);
  if (!options) {
    std::cerr << USAGE;
    // 2 is for a command line that was not understood, 1 for a start that failed or was refused.
    return 2;
  }
  return run(*options);
}
