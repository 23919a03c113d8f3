// The monitor's socket with real programs at its other end: two processes handing the windows
// over as KSMENU and KSPLAY do, a second program turned away while one has them, a stale socket
// file replaced, and a program that sends what is not the protocol cut off.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/backends/window/monitor_link.h"
#include "platform/keyboard.h"
#include "tests/monitor/support/served_monitor.h"
#include "platform/backends/window/monitor_server.h"

namespace ks::monitor {
namespace {

// A machine folder of its own, short enough for a socket's path.
class MachineFolder {
 public:
  MachineFolder() {
    char name[] = "/tmp/ks-mon-XXXXXX";
    path_ = ::mkdtemp(name);
  }
  ~MachineFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

ScreenState screenSaying(char c) {
  ScreenState s;
  s.cells[0] = {static_cast<std::uint8_t>(c), 0x07};
  return s;
}

int countOf(const std::vector<Message>& messages, auto predicate) {
  int n = 0;
  for (const Message& m : messages) n += predicate(m) ? 1 : 0;
  return n;
}

// A program in a process of its own: it connects, shows a screen, then runs `then`, and ends
// with the status it returns (1 when the monitor could not be had).
pid_t program(const std::filesystem::path& home, char shown, auto then) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  int status = 1;
  try {
    MonitorLink link(home, Hello{});
    link.send(screenSaying(shown));
    status = then(link);
  } catch (const MonitorUnavailable&) {
    status = 3;
  } catch (...) {
  }
  ::_exit(status);
}

int waitFor(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool isScreen(const Message& m, char c) {
  const auto* s = std::get_if<ScreenState>(&m);
  return s && s->cells[0].ch == static_cast<std::uint8_t>(c);
}

TEST(MonitorHandOver, OneProgramHandsTheWindowsToTheNextAndTheirScreensArriveInOrder) {
  MachineFolder home;
  ServedMonitor monitor(home.path());
  // The first ends as KSMENU does when it starts KSPLAY in its place: its socket closes and the
  // next one connects at once.
  const pid_t first = program(home.path(), 'M', [](MonitorLink&) { return 0; });
  EXPECT_EQ(waitFor(first), 0);
  const pid_t second = program(home.path(), 'P', [](MonitorLink& link) {
    link.send(screenSaying('Q'));
    return 0;
  });
  EXPECT_EQ(waitFor(second), 0);
  monitor.takeUntil([&] { return countOf(monitor.taken, [](const Message& m) { return isScreen(m, 'Q'); }) == 1; });
  std::string order;
  for (const Message& m : monitor.taken)
    if (const auto* s = std::get_if<ScreenState>(&m)) order += static_cast<char>(s->cells[0].ch);
  EXPECT_EQ(order, "MPQ");
  EXPECT_EQ(countOf(monitor.taken, [](const Message& m) { return std::holds_alternative<Hello>(m); }), 2);
}

TEST(MonitorHandOver, KeysTypedGoToTheProgramThatHasTheWindows) {
  MachineFolder home;
  ServedMonitor monitor(home.path());
  const pid_t pid = program(home.path(), 'M', [](MonitorLink& link) {
    const auto key = link.nextKey(-1);
    const auto extended = link.nextKey(-1);
    return key == "y" && extended == extendedKey(scan::F1) ? 0 : 1;
  });
  monitor.takeUntil([&] { return countOf(monitor.taken, [](const Message& m) { return isScreen(m, 'M'); }) == 1; });
  monitor.server().send(KeyPress{"y"});
  monitor.server().send(KeyPress{extendedKey(scan::F1)});
  EXPECT_EQ(waitFor(pid), 0);
}

TEST(MonitorHandOver, ASecondProgramAtOnceIsTurnedAwayAndTheFirstKeepsTheWindows) {
  MachineFolder home;
  ServedMonitor monitor(home.path());
  int release[2];
  ASSERT_EQ(::pipe(release), 0);
  const pid_t first = program(home.path(), 'A', [&](MonitorLink& link) {
    char c;
    [[maybe_unused]] const ssize_t got = ::read(release[0], &c, 1);
    link.send(screenSaying('Z'));
    return 0;
  });
  monitor.takeUntil([&] { return countOf(monitor.taken, [](const Message& m) { return isScreen(m, 'A'); }) == 1; });
  const pid_t second = program(home.path(), 'B', [](MonitorLink&) { return 0; });
  EXPECT_EQ(waitFor(second), 3) << "the second program was not told the windows are taken";
  [[maybe_unused]] const ssize_t written = ::write(release[1], "x", 1);
  EXPECT_EQ(waitFor(first), 0);
  monitor.takeUntil([&] { return countOf(monitor.taken, [](const Message& m) { return isScreen(m, 'Z'); }) == 1; });
  EXPECT_EQ(countOf(monitor.taken, [](const Message& m) { return isScreen(m, 'B'); }), 0);
  ::close(release[0]);
  ::close(release[1]);
}

TEST(MonitorHandOver, ASocketFileLeftByAKilledMonitorIsReplacedAndALiveOneIsNot) {
  MachineFolder home;
  const std::filesystem::path socket = home.path() / SOCKET_NAME;
  {
    // A socket bound and never closed cleanly: the file stays with nobody listening.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  ASSERT_TRUE(std::filesystem::exists(socket));
  ServedMonitor monitor(home.path());
  EXPECT_THROW(MonitorServer(home.path(), [] {}), ServerError);
  const pid_t pid = program(home.path(), 'S', [](MonitorLink&) { return 0; });
  EXPECT_EQ(waitFor(pid), 0);
  monitor.takeUntil([&] { return countOf(monitor.taken, [](const Message& m) { return isScreen(m, 'S'); }) == 1; });
}

TEST(MonitorHandOver, AProgramSendingWhatIsNotTheProtocolIsCutOff) {
  MachineFolder home;
  ServedMonitor monitor(home.path());
  const pid_t pid = program(home.path(), 'G', [](MonitorLink& link) {
    link.sendBytes(std::string("\x04\x00\xFF\xFF", 4));
    try {
      link.nextKey(-1);  // the monitor closes the socket
    } catch (const MonitorLost&) {
      return 0;
    }
    return 1;
  });
  EXPECT_EQ(waitFor(pid), 0);
  monitor.takeUntil([&] { return !monitor.server().connected(); });
  EXPECT_EQ(countOf(monitor.taken, [](const Message& m) { return isScreen(m, 'G'); }), 1);
}

}  // namespace
}  // namespace ks::monitor
