// What a student waits for and what the machine gives up when KSPLAY starts in a terminal: the
// whole process, from its start to the first frame of the 4 MB lesson standing in the terminal
// (32,000 records, 130 labels), and its peak resident memory at that moment. The terminal is a
// pseudo-terminal of 80 x 25 that this program reads and that answers the program's question.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/presenter_bench_lesson.h"

namespace {

constexpr auto GIVE_UP = std::chrono::seconds(10);
constexpr std::string_view FIRST_FRAME = "Frame 0, line 1";
// The program asks its terminal what it is at start-up; this one answers as a terminal without
// sixel pictures does, so that the figure is KSPLAY's own time, not the wait for a mute terminal.
constexpr std::string_view DEVICE_ATTRIBUTES_ASKED = "\x1b[c";
constexpr std::string_view DEVICE_ATTRIBUTES = "\x1b[?62;22c";

ks::bench::PresenterBenchLesson& bigLesson() {
  static ks::bench::PresenterBenchLesson lesson(ks::bench::bigLessonSource(), "BIG");
  return lesson;
}

// The peak resident set of a running process, in KB (VmHWM).
long peakResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

struct Run {
  double seconds = -1;
  long peakKb = -1;
};

// Starts KSPLAY on a new pseudo-terminal and reads until the first frame has come out.
Run startPresenterOnce(const std::filesystem::path& home) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return {};
  const std::string slaveName = ::ptsname(master);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  const std::string program = std::string(KS_BINARY_DIR) + "/ksplay";
  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    const int slave = ::open(slaveName.c_str(), O_RDWR);
    if (slave < 0) ::_exit(127);
    ::ioctl(slave, TIOCSWINSZ, &size);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    if (slave > 2) ::close(slave);
    if (::chdir(home.c_str()) != 0) ::_exit(127);
    ::setenv("KESTRUNE_HOME", home.c_str(), 1);
    ::setenv("TERM", "xterm-256color", 1);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Run run;
  std::string seen;
  bool answered = false;
  char buffer[65536];
  while (std::chrono::steady_clock::now() - started < GIVE_UP) {
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(got));
    if (!answered && seen.find(DEVICE_ATTRIBUTES_ASKED) != std::string::npos) {
      answered = ::write(master, DEVICE_ATTRIBUTES.data(), DEVICE_ATTRIBUTES.size()) > 0;
    }
    if (seen.find(FIRST_FRAME) != std::string::npos) {
      run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      run.peakKb = peakResidentKb(pid);
      break;
    }
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(master);
  return run;
}

void presenterProcessToFirstFrame(benchmark::State& state) {
  const std::filesystem::path home = bigLesson().machine.home();
  long peakKb = 0;
  for (auto _ : state) {
    const Run run = startPresenterOnce(home);
    if (run.seconds < 0) {
      state.SkipWithError("KSPLAY showed no first frame");
      return;
    }
    state.SetIterationTime(run.seconds);
    peakKb = std::max(peakKb, run.peakKb);
  }
  state.counters["peak_rss_kb"] = static_cast<double>(peakKb);
  state.SetLabel("KSPLAY in a terminal on the 4 MB lesson");
}
BENCHMARK(presenterProcessToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
