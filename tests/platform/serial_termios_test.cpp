// COM1 on a real line: a pseudo-terminal stands for the player's end, as the player simulator's
// does. The line is set to 1200 bits per second, 8N1, raw; bytes go out as they are and come in
// as they were sent; a device that is missing, not a serial line or held by another program is
// unavailable.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/backends/serial/line_marks.h"
#include "platform/backends/serial/termios_serial_port.h"
#include "tests/support/error_of.h"
#include "tests/support/temp_folder.h"

namespace ks {
namespace {

using test::errorOf;

// The player's end of a pseudo-terminal.
class PlayerEnd {
 public:
  // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal. The other
  // end can be opened only after grantpt and unlockpt, so the name is taken last.
  PlayerEnd() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) throw std::runtime_error("no pty");
    slave_ = ::ptsname(master_);
  }
  ~PlayerEnd() { hangUp(); }
  const std::string& device() const { return slave_; }
  int fd() const { return master_; }
  void send(std::vector<std::uint8_t> bytes) const {
    // A partial write counts as a failure too, so a test never goes on with only some of its bytes
    // sent.
    if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) throw std::runtime_error("write");
  }
  // Collects bytes until the line has been quiet for 200 ms, as there is no mark for the end of
  // what was sent. A read that gives nothing or fails also ends it.
  std::vector<std::uint8_t> received() const {
    std::vector<std::uint8_t> bytes;
    pollfd in{master_, POLLIN, 0};
    while (::poll(&in, 1, 200) > 0) {
      std::uint8_t buffer[64];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
  }
  // Resetting the descriptor lets the destructor call this again after a test has hung up. Closing
  // the same number twice could hit a file opened in between.
  void hangUp() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  std::string slave_;
};

// The port has the byte once the pty has passed it on.
std::optional<std::uint8_t> readSoon(TermiosSerialPort& port) {
  // At most 100 waits of 20 ms, about two seconds, so a lost byte fails the test instead of
  // hanging it. poll returns early when something arrives, and the port is then asked again.
  for (int tries = 0; tries < 100; ++tries) {
    if (port.inputWaiting()) return port.read();
    pollfd in{port.waitDescriptor(), POLLIN, 0};
    ::poll(&in, 1, 20);
  }
  return std::nullopt;
}

TEST(TermiosSerial, OpensAPseudoTerminalAt1200Bits8N1Raw) {
  PlayerEnd player;
  TermiosSerialPort port(player.device());
  port.open();
  ASSERT_TRUE(port.isOpen());
  termios line{};
  // The settings are read from the player's end, since both ends of a pseudo-terminal share them;
  // the port need not show its own descriptor.
  ASSERT_EQ(::tcgetattr(player.fd(), &line), 0);
  EXPECT_EQ(::cfgetospeed(&line), B1200);
  EXPECT_EQ(::cfgetispeed(&line), B1200);
  // 8N1 is CS8 with neither PARENB, which would add parity, nor CSTOPB, which would ask for two
  // stop bits. The flags below must be off too, or the driver would collect lines, echo, act on
  // control characters or rewrite output.
  EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB), 0u);
  EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(line.c_oflag & OPOST, 0u);
}

TEST(TermiosSerial, BytesGoOutAndComeInUnchanged) {
  PlayerEnd player;
  TermiosSerialPort port(player.device());
  port.open();
  // Bytes a terminal in its usual mode would alter or act on: 13 and 10 are line ends, 3 is
  // Ctrl-C, and 0xFF also opens the driver's error marks.
  for (std::uint8_t byte : {21, 13, 10, 0xFF, 0x80, 3, 0}) port.write(byte);
  EXPECT_EQ(player.received(), (std::vector<std::uint8_t>{21, 13, 10, 0xFF, 0x80, 3, 0}));
  EXPECT_EQ(port.read(), std::nullopt);
  player.send({0xFF, 3, 0, 13});
  // Only the first byte needs waiting for. The player sent all four in one write, so the others
  // are there as well.
  EXPECT_EQ(readSoon(port), 0xFF);
  EXPECT_EQ(port.read(), 3);
  EXPECT_EQ(port.read(), 0);
  EXPECT_EQ(port.read(), 13);
  EXPECT_EQ(port.read(), std::nullopt);
}

TEST(TermiosSerial, APlayerThatHangsUpLeavesNothingToWaitOn) {
  PlayerEnd player;
  TermiosSerialPort port(player.device());
  port.open();
  // Reading after the hang-up gives nothing and raises no error; only a write does. The descriptor
  // becomes -1, which poll ignores, so a waiting loop does not wake again and again on a dead
  // line.
  player.hangUp();
  EXPECT_EQ(port.read(), std::nullopt);
  EXPECT_EQ(port.waitDescriptor(), -1);
  EXPECT_EQ(errorOf([&] { port.write(1); }), ERR_DEVICE_IO);
}

TEST(TermiosSerial, MissingOrOrdinaryOrHeldDevicesAreUnavailable) {
  test::TempFolder folder;
  const auto plain = folder.path() / "COM1";
  test::writeFile(plain, "not a line");
  EXPECT_EQ(errorOf([&] { TermiosSerialPort(folder.path() / "none").open(); }), ERR_DEVICE_UNAVAILABLE);
  EXPECT_EQ(errorOf([&] { TermiosSerialPort(plain).open(); }), ERR_DEVICE_UNAVAILABLE);

  PlayerEnd player;
  // An flock belongs to the opened file, not to the process, so a second open in this same test
  // conflicts just as another program's would.
  const int other = ::open(player.device().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  TermiosSerialPort port(player.device());
  EXPECT_EQ(errorOf([&] { port.open(); }), ERR_DEVICE_UNAVAILABLE);
  EXPECT_FALSE(port.isOpen());
  ::close(other);
  // Closing the other descriptor drops its lock, and the same port object can then open after its
  // earlier failure. Once open, it keeps a second port off the device in turn.
  port.open();
  EXPECT_TRUE(port.isOpen());
  EXPECT_EQ(errorOf([&] { TermiosSerialPort(player.device()).open(); }), ERR_DEVICE_UNAVAILABLE);
}

// FF FF stands for one good byte FF, and FF 00 x for a byte x received in error. In the last case
// FF 00 FF gives FF in error, and the remaining FF FF gives a good FF.
TEST(TermiosSerial, TheDriversLineErrorMarksComeOutAsBytesInError) {
  struct Case {
    std::vector<std::uint8_t> in;
    std::vector<ReceivedByte> out;
  };
  const Case cases[] = {
      {{3}, {{3, false}}},
      {{0xFF, 0xFF}, {{0xFF, false}}},
      {{0xFF, 0x00, 0x41, 3}, {{0x41, true}, {3, false}}},
      {{0xFF, 0x00, 0x00}, {{0x00, true}}},
      {{0xFF, 0x00, 0xFF, 0xFF, 0xFF}, {{0xFF, true}, {0xFF, false}}},
  };
  for (const Case& c : cases) {
    LineMarks marks;
    std::vector<ReceivedByte> out;
    for (std::uint8_t byte : c.in) {
      // feed returns nothing while a mark is still incomplete, so fewer bytes may come out than
      // went in. The state lasts between calls, hence new marks for each case.
      if (auto received = marks.feed(byte)) out.push_back(*received);
    }
    EXPECT_EQ(out, c.out);
  }
}

}  // namespace
}  // namespace ks
