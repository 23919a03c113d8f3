#include "platform/backends/terminal/terminal_state.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace ks {
namespace {

// The alternate screen, no automatic wrap (so the last cell of the screen can be written without
// scrolling), cursor hidden until a picture shows it.
constexpr char ENTER[] = "\x1b[?1049h\x1b[?7l\x1b[?25l";
// Plain colours, the terminal's own cursor shape, visible, wrapping again, the user's screen back.
constexpr char LEAVE[] = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1049l";
constexpr char LEAVE_LINUX_CONSOLE[] = "\x1b[0m\x1b[?0c\x1b[?25h\x1b[?7h\x1b[?1049l";

template <std::size_t N>
void send(int fd, const char (&text)[N]) noexcept {
  if (fd >= 0) writeAll(fd, text, N - 1);
}

}  // namespace

termios rawModeOf(const termios& original) {
  termios raw = original;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_iflag |= BRKINT;
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_lflag |= ISIG;
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  return raw;
}

void writeAll(int fd, const char* bytes, std::size_t length) noexcept {
  while (length > 0) {
    const ssize_t n = ::write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

void takeTerminals(TerminalState& state) noexcept {
  const int saved = errno;
  if (state.haveTermios) ::tcsetattr(state.inputFd, TCSANOW, &state.raw);
  send(state.outputFd, ENTER);
  send(state.secondFd, ENTER);
  state.taken = 1;
  errno = saved;
}

// The shell may have taken the terminal already (another process of the job stopped first, or
// this one ends in the background): SIGTTOU is held off so that giving back never stops us.
void giveBackTerminals(TerminalState& state) noexcept {
  const int saved = errno;
  sigset_t ttou, previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &previous);
  if (state.linuxConsole) {
    send(state.outputFd, LEAVE_LINUX_CONSOLE);
    send(state.secondFd, LEAVE_LINUX_CONSOLE);
  } else {
    send(state.outputFd, LEAVE);
    send(state.secondFd, LEAVE);
  }
  if (state.haveTermios) ::tcsetattr(state.inputFd, TCSANOW, &state.original);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  state.taken = 0;
  errno = saved;
}

}  // namespace ks
