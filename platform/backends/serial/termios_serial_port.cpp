/*
 * Drives a serial line through a nonblocking descriptor. open claims the device, sets the line up
 * and waits for the player, and closes again if a step throws. Received bytes go from the driver
 * through marks_ into the queue received_, which read and inputWaiting refill with takeIn only
 * when it is empty. A line error travels in that queue as an entry of its own, and read throws
 * when it reaches it. Once hungUp_ is set, takeIn fetches nothing more until close resets it.
 */
#include "platform/backends/serial/termios_serial_port.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "platform/error.h"

namespace ks {
namespace {

constexpr int READY_LINES = TIOCM_DSR | TIOCM_CTS;
constexpr int READY_POLL_MS = 10;

[[noreturn]] void unavailable(const std::filesystem::path& device, const std::string& why) {
  throw SystemError(ERR_DEVICE_UNAVAILABLE, device.string() + ": " + why);
}

// Rounds up, so 0.3 ms left gives 1, and 0 comes back only once the deadline has been reached.
int millisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// 1200 bits per second, 8N1, raw; the driver marks bytes received with framing or parity errors.
void setLine(int fd) {
  termios line{};
  if (::tcgetattr(fd, &line) != 0) throw SystemError(ERR_DEVICE_IO, std::strerror(errno));
  ::cfmakeraw(&line);
  line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  // CLOCAL ignores the carrier line, and CREAD turns the receiver on.
  line.c_cflag |= CS8 | CREAD | CLOCAL;
  line.c_iflag &= ~static_cast<tcflag_t>(IGNPAR | ISTRIP | IXON | IXOFF | IGNBRK);
  // PARMRK works only with INPCK set and IGNPAR clear. cfmakeraw clears PARMRK, so this has to
  // come after it.
  line.c_iflag |= INPCK | PARMRK;
  // With VMIN and VTIME both 0, a read returns at once with whatever is there.
  line.c_cc[VMIN] = 0;
  line.c_cc[VTIME] = 0;
  ::cfsetispeed(&line, B1200);
  ::cfsetospeed(&line, B1200);
  if (::tcsetattr(fd, TCSANOW, &line) != 0) throw SystemError(ERR_DEVICE_IO, std::strerror(errno));
}

}  // namespace

TermiosSerialPort::~TermiosSerialPort() { close(); }

void TermiosSerialPort::open() {
  close();
  // O_NOCTTY keeps the line from becoming the controlling terminal; O_NONBLOCK lets the open
  // return without a carrier.
  const int fd = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == EBUSY) unavailable(device_, "in use");
    unavailable(device_, std::strerror(errno));
  }
  // Stored before the checks, so that close in the handler below releases the descriptor.
  fd_ = fd;
  try {
    if (!::isatty(fd)) unavailable(device_, "not a serial line");
    // Another program that holds the line (and says so the usual way) keeps it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) unavailable(device_, "in use");
    setLine(fd);
    int lines = 0;
    // A device that refuses this request is taken to have no modem lines, and waitForReady then
    // passes at once.
    modemLines_ = ::ioctl(fd, TIOCMGET, &lines) == 0;
    if (modemLines_) {
      const int raise = TIOCM_DTR | TIOCM_RTS;
      ::ioctl(fd, TIOCMBIS, &raise);
    }
    serial_icounter_struct counts{};
    errorCounters_ = ::ioctl(fd, TIOCGICOUNT, &counts) == 0;
    // The total at opening is the baseline, so only later overruns are reported.
    overruns_ = errorCounters_ ? counts.overrun + counts.buf_overrun : 0;
    if (!waitForReady(static_cast<int>(SERIAL_READY_TIMEOUT.count()))) {
      throw SystemError(ERR_DEVICE_TIMEOUT, device_.string() + ": the player is not ready");
    }
  } catch (...) {
    close();
    throw;
  }
}

// May be called on a closed port, as open and the destructor do. Queued bytes and a half-read mark
// are dropped, so they cannot leak into the next session.
void TermiosSerialPort::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  hungUp_ = false;
  marks_ = {};
  received_.clear();
}

bool TermiosSerialPort::waitForReady(int limitMs) {
  if (!modemLines_) return true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    int lines = 0;
    if (::ioctl(fd_, TIOCMGET, &lines) != 0) return true;  // the lines went away: nothing to wait for
    if ((lines & READY_LINES) == READY_LINES) return true;
    const int left = millisecondsLeft(deadline);
    if (left == 0) return false;
    ::poll(nullptr, 0, std::min(left, READY_POLL_MS));
  }
}

void TermiosSerialPort::write(std::uint8_t byte) {
  if (fd_ < 0) throw SystemError(ERR_BAD_FILE_NUMBER, "the serial port is not open");
  // Set before the wait for ready, so time spent there is taken off what the byte has left to go
  // out.
  const auto deadline = std::chrono::steady_clock::now() + SERIAL_READY_TIMEOUT;
  if (!waitForReady(static_cast<int>(SERIAL_READY_TIMEOUT.count()))) {
    throw SystemError(ERR_DEVICE_TIMEOUT, device_.string() + ": the player is not ready");
  }
  for (;;) {
    const ssize_t n = ::write(fd_, &byte, 1);
    if (n == 1) return;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      if (errno == EIO) hungUp_ = true;
      throw SystemError(ERR_DEVICE_IO, device_.string() + ": " + std::strerror(errno));
    }
    // Reached when the driver had no room for the byte. A signal makes poll return -1, not 0, so
    // the loop tries again with the time that remains.
    pollfd out{fd_, POLLOUT, 0};
    const int left = millisecondsLeft(deadline);
    if (left == 0 || ::poll(&out, 1, left) == 0) {
      throw SystemError(ERR_DEVICE_TIMEOUT, device_.string() + ": the byte did not go out");
    }
  }
}

// Queues one error however many bytes were lost: a total going from 3 to 5 adds one entry, and 5
// becomes the new baseline.
void TermiosSerialPort::noteOverruns() {
  if (!errorCounters_) return;
  serial_icounter_struct counts{};
  if (::ioctl(fd_, TIOCGICOUNT, &counts) != 0) return;
  const long now = counts.overrun + counts.buf_overrun;
  // Bytes were lost before the ones just taken in: the first of those counts as received in error.
  if (now != overruns_) received_.push_back({0, true});
  overruns_ = now;
}

void TermiosSerialPort::takeIn() {
  if (fd_ < 0 || hungUp_) return;
  std::uint8_t buffer[256];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // A raw line with no byte waiting reads nothing (0, or EAGAIN); a line whose other end has
    // gone reads nothing too, but says so to poll().
    if (n == 0 || (n < 0 && errno == EAGAIN)) {
      pollfd line{fd_, POLLIN, 0};
      if (::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR))) hungUp_ = true;
      return;
    }
    if (n < 0) {
      // The line has failed, or its other end has gone (a pseudo-terminal whose player ended):
      // nothing more comes.
      hungUp_ = true;
      return;
    }
    // Has to run before the buffer is decoded, so that the error stands ahead of these bytes in
    // the queue.
    noteOverruns();
    for (ssize_t i = 0; i < n; ++i) {
      // marks_ keeps its state between reads, so a mark split across two buffers is still
      // recognised.
      if (auto received = marks_.feed(buffer[i])) received_.push_back(*received);
    }
    // A full buffer may have left more in the driver; a short read ends the intake.
    if (static_cast<std::size_t>(n) < sizeof buffer) return;
  }
}

std::optional<std::uint8_t> TermiosSerialPort::read() {
  if (fd_ < 0) throw SystemError(ERR_BAD_FILE_NUMBER, "the serial port is not open");
  if (received_.empty()) takeIn();
  if (received_.empty()) return std::nullopt;
  const ReceivedByte received = received_.front();
  // Removed before the throw, so the next read goes on to the following entry instead of failing
  // on this one again.
  received_.pop_front();
  if (received.lineError) throw SystemError(ERR_DEVICE_IO, device_.string() + ": a line error on a byte received");
  return received.byte;
}

// Unlike read, gives false on a closed port instead of throwing. True may also mean a queued line
// error, so the read that follows can still throw.
bool TermiosSerialPort::inputWaiting() {
  if (received_.empty()) takeIn();
  return !received_.empty();
}

}  // namespace ks
