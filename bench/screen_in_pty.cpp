// Runs a program on a pseudo-terminal of 80 x 25 and says how many bytes it sends to the terminal
// on the way: up to a text's first showing, and for each key typed after it. The terminal answers
// the device-attributes question as one without sixel pictures does (as xterm would), so that a
// program that asks its terminal at start-up is not left waiting for a mute one.
//
//   screen-in-pty [--term NAME] [--time] STEP... -- PROGRAM [ARG...]
//     show:TEXT  reads until TEXT has come out in this step; prints the step's bytes
//     key:BYTES  types the bytes (a shell's $'\r' is Enter), then reads until the program has
//                been quiet for a moment; prints the step's bytes
//
// With --time, each step's line also says the microseconds from the program's start (before its
// fork) to the step's end, and a last line "cpu" the processor time the program took in all, in
// microseconds: the start-up figures, with a trivial program under the same harness as the
// yardstick. After the last step the program is ended (SIGKILL) and this one exits 0; 1 when
// the program ended or went quiet for 10 s before a text came.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view DEVICE_ATTRIBUTES_ASKED = "\x1b[c";
constexpr std::string_view DEVICE_ATTRIBUTES = "\x1b[?62;22c";
constexpr int GIVE_UP_MS = 10000;
constexpr int QUIET_MS = 150;

struct Step {
  bool key = false;
  std::string text;
};

int usage() {
  std::fprintf(stderr, "usage: screen-in-pty [--term NAME] show:TEXT|key:BYTES ... -- PROGRAM [ARG...]\n");
  return 2;
}

class Terminal {
 public:
  explicit Terminal(int master) : master_(master) {}

  // Reads what comes within the wait; false when the program's side is closed.
  bool readFor(int waitMs, std::string& into) {
    pollfd in{master_, POLLIN, 0};
    if (::poll(&in, 1, waitMs) <= 0) return true;
    char buffer[65536];
    const ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(got));
    seen_.append(buffer, static_cast<std::size_t>(got));
    if (!answered_ && seen_.find(DEVICE_ATTRIBUTES_ASKED) != std::string::npos) {
      answered_ = ::write(master_, DEVICE_ATTRIBUTES.data(), DEVICE_ATTRIBUTES.size()) > 0;
    }
    return true;
  }

  void type(std::string_view bytes) const {
    if (::write(master_, bytes.data(), bytes.size()) < 0) std::perror("screen-in-pty: typing");
  }

 private:
  int master_;
  std::string seen_;
  bool answered_ = false;
};

bool waitForText(Terminal& terminal, std::string_view text, std::string& step) {
  const auto started = std::chrono::steady_clock::now();
  while (step.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() - started > std::chrono::milliseconds(GIVE_UP_MS)) return false;
    if (!terminal.readFor(100, step)) return false;
  }
  return true;
}

bool waitForQuiet(Terminal& terminal, std::string& step) {
  for (;;) {
    const std::size_t before = step.size();
    if (!terminal.readFor(QUIET_MS, step)) return false;
    if (step.size() == before) return true;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string term = "xterm-256color";
  bool timed = false;
  std::vector<Step> steps;
  int at = 1;
  for (; at < argc; ++at) {
    const std::string_view argument = argv[at];
    if (argument == "--") break;
    if (argument == "--term" && at + 1 < argc) {
      term = argv[++at];
    } else if (argument == "--time") {
      timed = true;
    } else if (argument.rfind("show:", 0) == 0) {
      steps.push_back({false, std::string(argument.substr(5))});
    } else if (argument.rfind("key:", 0) == 0) {
      steps.push_back({true, std::string(argument.substr(4))});
    } else {
      return usage();
    }
  }
  if (at + 1 >= argc || steps.empty()) return usage();
  char** program = argv + at + 1;

  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    std::perror("screen-in-pty: pseudo-terminal");
    return 1;
  }
  const std::string slaveName = ::ptsname(master);
  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    const int slave = ::open(slaveName.c_str(), O_RDWR);
    if (slave < 0) ::_exit(127);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ::ioctl(slave, TIOCSWINSZ, &size);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    if (slave > 2) ::close(slave);
    ::setenv("TERM", term.c_str(), 1);
    ::execvp(program[0], program);
    ::_exit(127);
  }

  Terminal terminal(master);
  int status = 0;
  for (const Step& step : steps) {
    std::string bytes;
    bool ok = true;
    if (step.key) {
      terminal.type(step.text);
      ok = waitForQuiet(terminal, bytes);
    } else {
      ok = waitForText(terminal, step.text, bytes);
    }
    if (timed) {
      const auto spent = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
      std::printf("%zu %lld\n", bytes.size(), static_cast<long long>(spent.count()));
    } else {
      std::printf("%zu\n", bytes.size());
    }
    if (!ok) {
      std::fprintf(stderr, "screen-in-pty: the program ended or never showed '%s'\n", step.text.c_str());
      status = 1;
      break;
    }
  }
  ::kill(pid, SIGKILL);
  rusage usage{};
  ::wait4(pid, nullptr, 0, &usage);
  if (timed) {
    const long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec +
                          usage.ru_stime.tv_usec;
    std::printf("cpu %lld\n", cpu);
  }
  ::close(master);
  return status;
}
