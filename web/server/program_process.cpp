#include "web/server/program_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

extern char** environ;

namespace ks::web {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void failed(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// The sandbox: namespaces of its own for everything but the files, which it sees only as bound
// below; no capabilities even for root; gone with ks-web; no terminal to type into. The program
// is the first process of its own (no reaper of bwrap's in between), so that bwrap collects it
// and its processor time and memory come back to ks-web with its end; the programs end on the
// signals they catch, which is how ks-web ends them.
constexpr std::array<const char*, 11> SANDBOX_FLAGS = {"--unshare-user", "--unshare-pid",        "--unshare-net",     "--unshare-ipc",
                                                       "--unshare-uts",  "--unshare-cgroup-try", "--die-with-parent", "--new-session",
                                                       "--as-pid-1",     "--cap-drop",           "ALL"};
// The system's programs and libraries, and what a program of the system reads of /etc: the
// library cache, the local time, the alternatives some commands are reached by.
constexpr std::array<const char*, 6> SYSTEM_ROOTS = {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"};
constexpr std::array<const char*, 4> SYSTEM_FILES = {"/etc/ld.so.cache", "/etc/localtime", "/etc/timezone", "/etc/alternatives"};
// Sets the process limit inside the sandbox's own user namespace, where it counts the processes
// of this machine only (set outside, it would count every process of ks-web's user).
constexpr const char* LIMIT_SETTER = "/usr/bin/prlimit";

// Found at start: bwrap's path, empty when the programs run unconfined.
std::string& bwrapPath() {
  static std::string path;
  return path;
}

// The server's environment for the program, but for what names a machine, a screen or a
// monitor: those are the student's. A program that cannot reach this server never starts a
// desktop monitor of its own on the server's computer.
std::vector<std::string> environmentFor(const fs::path& home) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text = *entry;
    if (text.starts_with("KESTRUNE_") || text.starts_with("TERM=") || text.starts_with("DISPLAY=") ||
        text.starts_with("WAYLAND_DISPLAY="))
      continue;
    environment.emplace_back(text);
  }
  environment.push_back("KESTRUNE_HOME=" + home.string());
  environment.push_back("KESTRUNE_SCREEN=window");
  environment.push_back("KESTRUNE_MONITOR=/bin/false");
  return environment;
}

void add(std::vector<std::string>& arguments, std::initializer_list<std::string> words) {
  arguments.insert(arguments.end(), words);
}

// The system as every sandbox sees it: read-only, with /proc and /dev of its own.
std::vector<std::string> systemArguments() {
  std::vector<std::string> arguments{bwrapPath()};
  arguments.insert(arguments.end(), SANDBOX_FLAGS.begin(), SANDBOX_FLAGS.end());
  add(arguments, {"--ro-bind", "/usr", "/usr"});
  for (const char* root : SYSTEM_ROOTS) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(root, error);
    if (fs::is_symlink(status)) add(arguments, {"--symlink", fs::read_symlink(root, error).string(), root});
    else if (fs::is_directory(status)) add(arguments, {"--ro-bind", root, root});
  }
  for (const char* file : SYSTEM_FILES) add(arguments, {"--ro-bind-try", file, file});
  add(arguments, {"--proc", "/proc", "--dev", "/dev"});
  return arguments;
}

// Last of all: the sandbox's own root and /dev read-only, so that nothing but the machine folder
// and the record files takes what a program writes (a file in memory would be memory past the
// limit).
void sealArguments(std::vector<std::string>& arguments) { add(arguments, {"--remount-ro", "/dev", "--remount-ro", "/"}); }


std::vector<std::string> limitArguments(const ProgramLimits& limits) {
  const std::string processes = std::to_string(limits.processes);
  return {LIMIT_SETTER, "--nproc=" + processes + ":" + processes, "--"};
}

std::vector<std::string> sandboxArguments(const fs::path& home, const Confinement& confinement, const std::string& program) {
  std::vector<std::string> arguments = systemArguments();
  for (const fs::path& file : confinement.programs)
    if (!file.string().starts_with("/usr/")) add(arguments, {"--ro-bind-try", file.string(), file.string()});
  if (!confinement.course.empty()) {
    add(arguments, {"--ro-bind", confinement.course.string(), confinement.course.string()});
    for (const fs::path& path : confinement.writable) add(arguments, {"--bind-try", path.string(), path.string()});
  }
  // Last, so that nothing bound before hides a part of it.
  add(arguments, {"--bind", home.string(), home.string(), "--chdir", home.string()});
  sealArguments(arguments);
  const std::vector<std::string> limit = limitArguments(confinement.limits);
  arguments.insert(arguments.end(), limit.begin(), limit.end());
  arguments.push_back(program);
  return arguments;
}

std::vector<char*> pointers(std::vector<std::string>& words) {
  std::vector<char*> result;
  for (std::string& word : words) result.push_back(word.data());
  result.push_back(nullptr);
  return result;
}

// In the child, before exec: the limits each process of the machine inherits. The processor
// time's soft limit sends SIGXCPU, the hard one a moment later SIGKILL; no core files.
void setLimits(const ProgramLimits& limits) {
  const rlim_t memory = static_cast<rlim_t>(limits.memoryMegabytes) << 20;
  const rlim_t cpu = static_cast<rlim_t>(limits.cpuSeconds);
  const rlimit address{memory, memory}, time{cpu, cpu + 2}, files{static_cast<rlim_t>(limits.openFiles), static_cast<rlim_t>(limits.openFiles)},
      core{0, 0};
  // A build with the address sanitizer reserves terabytes of address space for its shadow
  // memory at start; under any address-space limit its programs could not start at all.
#if !defined(__SANITIZE_ADDRESS__)
  ::setrlimit(RLIMIT_AS, &address);
#else
  (void)address;
#endif
  ::setrlimit(RLIMIT_CPU, &time);
  ::setrlimit(RLIMIT_NOFILE, &files);
  ::setrlimit(RLIMIT_CORE, &core);
}

std::optional<std::string> onPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string folder(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    if (folder.empty()) continue;
    const std::string candidate = folder + "/" + std::string(name);
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> prepareSandbox() {
  bwrapPath().clear();
  const std::optional<std::string> found = onPath("bwrap");
  if (!found) return "bwrap (Debian's bubblewrap) is not installed, or not on the PATH";
  if (::access(LIMIT_SETTER, X_OK) != 0) return std::string(LIMIT_SETTER) + " (util-linux) is missing";
  bwrapPath() = *found;
  std::vector<std::string> words = systemArguments();
  sealArguments(words);
  const std::vector<std::string> limit = limitArguments(ProgramLimits{});
  words.insert(words.end(), limit.begin(), limit.end());
  words.push_back("/bin/true");
  std::vector<char*> argv = pointers(words);
  int output[2];
  if (::pipe2(output, O_CLOEXEC) != 0) failed("cannot try bwrap");
  const pid_t pid = ::fork();
  if (pid < 0) failed("cannot try bwrap");
  if (pid == 0) {
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (nothing < 0 || ::dup2(nothing, STDIN_FILENO) < 0 || ::dup2(output[1], STDOUT_FILENO) < 0 ||
        ::dup2(output[1], STDERR_FILENO) < 0)
      ::_exit(127);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(output[1]);
  std::string said;
  std::array<char, 512> piece;
  for (ssize_t got; (got = ::read(output[0], piece.data(), piece.size())) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    said.append(piece.data(), static_cast<std::size_t>(got));
  }
  ::close(output[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
  bwrapPath().clear();
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
  return *found + " cannot make a sandbox here" + (said.empty() ? std::string() : " (" + said + ")");
}

StartedProgram startFrontEnd(const fs::path& home, const Confinement& confinement) {
  // Everything the child needs is made before the fork: after it only system calls are made.
  const bool sandboxed = confinement.sandboxed && !bwrapPath().empty();
  if (confinement.sandboxed && !sandboxed) {
    errno = ENOSYS;
    failed("no sandbox was prepared");
  }
  const std::string program = (home / FRONT_END).string();
  const std::string log = (home / SESSION_LOG).string();
  const std::string folder = home.string();
  std::vector<std::string> environment = environmentFor(home);
  std::vector<std::string> words = sandboxed ? sandboxArguments(home, confinement, program) : std::vector<std::string>{program};
  if (!sandboxed) words[0] = "KSMENU.EXE";
  std::vector<char*> argv = pointers(words);
  std::vector<char*> envp = pointers(environment);
  const std::string executable = sandboxed ? bwrapPath() : program;

  const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (logFd < 0) failed("cannot open the session's log");
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(logFd);
    failed("cannot start KSMENU");
  }
  if (pid == 0) {
    ::setsid();
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (nothing < 0 || ::dup2(nothing, STDIN_FILENO) < 0 || ::dup2(logFd, STDOUT_FILENO) < 0 ||
        ::dup2(logFd, STDERR_FILENO) < 0 || ::chdir(folder.c_str()) != 0)
      ::_exit(127);
    ::close_range(3, ~0u, 0);
    setLimits(confinement.limits);
    ::execve(executable.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(logFd);
  const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidFd < 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    failed("cannot watch KSMENU");
  }
  return {pid, pidFd};
}

ProgramEnd reap(pid_t pid, bool sandboxed) {
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) return {-1, 0, 0, 0};
  }
  ProgramEnd end;
  end.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  end.peakKilobytes = usage.ru_maxrss;
  if (WIFSIGNALED(status)) {
    end.signal = WTERMSIG(status);
    end.status = 128 + end.signal;
    return end;
  }
  end.status = WEXITSTATUS(status);
  // bwrap gives the program's end by a signal as the shell does.
  if (sandboxed && end.status > 128 && end.status < 128 + NSIG) end.signal = end.status - 128;
  return end;
}

bool pastLimits(const ProgramEnd& end, const ProgramLimits& limits) {
  if (end.signal == SIGXCPU || end.cpuSeconds >= static_cast<double>(limits.cpuSeconds)) return true;
  // The address space holds the program and its libraries too: a program that failed with
  // half of it in use was refused memory.
  return end.status != 0 && end.peakKilobytes * 2 >= limits.memoryMegabytes * 1024;
}

namespace {

// Whether the process has a handler for the signal (or ignores it), from its status in /proc.
bool takes(pid_t pid, int signal) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  unsigned long long handled = 0;
  while (std::getline(in, line)) {
    for (const std::string_view field : {"SigIgn:", "SigCgt:"})
      if (line.starts_with(field)) handled |= std::stoull(line.substr(field.size()), nullptr, 16);
  }
  return (handled >> (signal - 1)) & 1U;
}

}  // namespace

void signalProgram(pid_t pid, int signal) {
  if (pid <= 0) return;
  // Inside the sandbox the programs are a session of their own, led by the program: the one
  // child of bwrap.
  const std::string children = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children";
  std::ifstream in(children);
  pid_t inner = 0;
  // bwrap itself is not asked: it would end at once and take them with it.
  if (in >> inner && inner > 0) {
    // As the first process of its namespace the program never gets a signal it has no handler
    // for (one just started in another's place has none yet): what would have ended it, does.
    ::kill(-inner, signal == SIGKILL || takes(inner, signal) ? signal : SIGKILL);
    if (signal != SIGKILL) return;
  }
  ::kill(-pid, signal);
}

}  // namespace ks::web
