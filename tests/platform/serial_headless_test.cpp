// The headless PC's COM1: what was sent and when, the player's replies at their virtual times,
// and the waits for a key or the player that end on whichever comes first.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backends/headless/headless_pc.h"
#include "tests/support/error_of.h"

namespace ks {
namespace {

using std::chrono::milliseconds;
using test::errorOf;

// The port and the keyboard run on the same clock, so replies and key presses fall on one time
// line. The clock is declared first because both are built from it.
struct HeadlessSerial : ::testing::Test {
  VirtualClock clock;
  HeadlessSerialPort port{clock};
  ScriptedKeyboard keys{clock};
};

// A write takes no virtual time: the second byte carries exactly the 250 ms the test advanced.
TEST_F(HeadlessSerial, EveryByteSentIsKeptWithItsTime) {
  port.open();
  port.write(21);
  clock.advance(milliseconds{250});
  port.write(24);
  EXPECT_EQ(port.sent(), (std::vector<SentByte>{{21, milliseconds{0}}, {24, milliseconds{250}}}));
  EXPECT_EQ(port.sentBytes(), (std::vector<std::uint8_t>{21, 24}));
}

TEST_F(HeadlessSerial, RepliesArriveAtTheirTimesAndLineErrorsRaise57) {
  const std::uint8_t endCode[] = {3};
  const std::uint8_t noise[] = {7, 9};
  // Replies are set up before the port opens and out of order. The port has to sort them by time:
  // the next arrival is the one at 100, though it was given second.
  port.arrive(milliseconds{500}, endCode);
  port.arrive(milliseconds{100}, noise);
  port.lineErrorsAt(milliseconds{200});
  port.open();
  EXPECT_FALSE(port.inputWaiting());
  EXPECT_EQ(port.read(), std::nullopt);
  EXPECT_EQ(port.nextArrival(), milliseconds{100});
  // At 300 both the noise and the line error are due. The bytes that came before the error are
  // read first, then the error is raised once, and the read after it finds nothing.
  clock.advance(milliseconds{300});
  EXPECT_EQ(port.read(), 7);
  EXPECT_EQ(port.read(), 9);
  EXPECT_EQ(errorOf([&] { port.read(); }), ERR_DEVICE_IO);
  EXPECT_EQ(port.read(), std::nullopt);
  clock.advance(milliseconds{200});
  EXPECT_EQ(port.read(), 3);
}

// A missing device fails at once, with the clock still at 0, while a player that is not ready
// costs the whole time-out. After either failure the port is not open, so a write has no file to
// go to.
TEST_F(HeadlessSerial, APortWithoutDeviceOrReadyPlayerDoesNotOpen) {
  port.setDevicePresent(false);
  EXPECT_EQ(errorOf([&] { port.open(); }), ERR_DEVICE_UNAVAILABLE);
  EXPECT_EQ(clock.steady(), milliseconds{0});
  port.setDevicePresent(true);
  port.setPlayerReady(false);
  EXPECT_EQ(errorOf([&] { port.open(); }), ERR_DEVICE_TIMEOUT);
  EXPECT_EQ(clock.steady(), SERIAL_READY_TIMEOUT);
  EXPECT_FALSE(port.isOpen());
  EXPECT_EQ(errorOf([&] { port.write(1); }), ERR_BAD_FILE_NUMBER);
}

TEST_F(HeadlessSerial, AWriteThatCannotGoOutIsATimeOut) {
  port.open();
  // One write gets through and the next one fails. The failed byte must not appear among those
  // sent.
  port.failWritesAfter(1);
  port.write(1);
  EXPECT_EQ(errorOf([&] { port.write(2); }), ERR_DEVICE_TIMEOUT);
  EXPECT_EQ(port.sentBytes(), (std::vector<std::uint8_t>{1}));
}

TEST_F(HeadlessSerial, APlayerAnswersWhatIsSent) {
  // The reply is set up from within the write and counts from that moment, here 0 + 4000 ms.
  port.onWrite([this](std::uint8_t byte) {
    const std::uint8_t endCode[] = {3};
    if (byte == 20) port.arriveAfter(milliseconds{4000}, endCode);
  });
  port.open();
  port.write(20);
  // A wait without a limit moves the clock to the reply and returns no key; the byte stays in the
  // port to be read.
  EXPECT_EQ(keys.waitWith(port, std::nullopt), std::nullopt);
  EXPECT_EQ(clock.steady(), milliseconds{4000});
  EXPECT_EQ(port.read(), 3);
}

TEST_F(HeadlessSerial, AWaitForAKeyOrThePlayerEndsOnWhicheverComesFirst) {
  const std::uint8_t endCode[] = {3};
  port.open();
  port.arrive(milliseconds{3000}, endCode);
  keys.typeAt(milliseconds{1000}, "s");
  EXPECT_EQ(keys.waitWith(port, std::nullopt), "s");
  EXPECT_EQ(clock.steady(), milliseconds{1000});
  // No key comes back both when the time is up and when the player has sent something. The clock
  // tells them apart: 1000 + 500 = 1500 is the limit, 3000 the arrival.
  EXPECT_EQ(keys.waitWith(port, milliseconds{500}), std::nullopt);
  EXPECT_EQ(clock.steady(), milliseconds{1500});
  EXPECT_EQ(keys.waitWith(port, std::nullopt), std::nullopt);
  EXPECT_EQ(clock.steady(), milliseconds{3000});
  EXPECT_TRUE(port.inputWaiting());
  EXPECT_EQ(keys.waitWith(port, std::nullopt), std::nullopt);  // the byte is still there to read
  EXPECT_EQ(port.read(), 3);
  keys.type("r");
  EXPECT_EQ(keys.waitWith(port, std::nullopt), "r");
  // With no key, no byte and no limit the wait could never end, so it throws instead of hanging
  // the test.
  EXPECT_THROW(keys.waitWith(port, std::nullopt), ScriptExhausted);
}

// Compares addresses: the port the program uses must be the very one that tests script through the
// machine.
TEST(HeadlessSerialMachine, TheHeadlessPcHasCom1) {
  HeadlessPc machine;
  EXPECT_EQ(machine.pc().serial, &machine.serial());
}

}  // namespace
}  // namespace ks
