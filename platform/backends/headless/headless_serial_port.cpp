/*
 * Simulates a serial line on the virtual clock. arrivals_ holds received bytes and line errors
 * sorted by time, and read hands out the front one once the clock has reached it. Bytes written
 * are recorded with their time and passed to player_ if there is one. Reading and writing need a
 * successful open first.
 */
#include "platform/backends/headless/headless_serial_port.h"

#include <algorithm>

#include "platform/backends/headless/headless_pc.h"
#include "platform/error.h"

namespace ks {

void HeadlessSerialPort::schedule(Arrival arrival) {
  // Arrivals at the same time keep the order they were scripted in.
  const auto after = std::ranges::upper_bound(arrivals_, arrival.when, {}, &Arrival::when);
  arrivals_.insert(after, arrival);
}

void HeadlessSerialPort::arrive(std::chrono::milliseconds when, std::span<const std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) schedule({when, byte});
}

void HeadlessSerialPort::arriveAfter(std::chrono::milliseconds delay, std::span<const std::uint8_t> bytes) {
  arrive(clock_.steady() + delay, bytes);
}

void HeadlessSerialPort::lineErrorsAt(std::chrono::milliseconds when, int count) {
  // An arrival without a byte stands for a line error, which read turns into an exception.
  for (int n = 0; n < count; ++n) schedule({when, std::nullopt});
}

std::vector<std::uint8_t> HeadlessSerialPort::sentBytes() const {
  std::vector<std::uint8_t> bytes;
  for (const SentByte& s : sent_) bytes.push_back(s.byte);
  return bytes;
}

void HeadlessSerialPort::open() {
  // Cleared first, so that a failed open leaves the port closed even if it was open before.
  open_ = false;
  if (!devicePresent_) throw SystemError(ERR_DEVICE_UNAVAILABLE, "no serial device");
  if (!playerReady_) {
    // The whole timeout passes on the virtual clock, so the caller finds the time gone as after a
    // real wait.
    clock_.advance(SERIAL_READY_TIMEOUT);
    throw SystemError(ERR_DEVICE_TIMEOUT, "the player is not ready");
  }
  open_ = true;
  hungUp_ = false;
  ++opens_;
}

void HeadlessSerialPort::write(std::uint8_t byte) {
  if (!open_) throw SystemError(ERR_BAD_FILE_NUMBER, "the serial port is not open");
  if (hungUp_) throw SystemError(ERR_DEVICE_IO, "the player has gone");
  if (writesLeft_) {
    // With writesLeft_ at 2 and failuresLeft_ at 3, two bytes go out, the next three writes time
    // out, and the third of these clears the limit so that later writes go out again.
    if (*writesLeft_ == 0) {
      if (failuresLeft_ && (*failuresLeft_)-- == 1) writesLeft_.reset();
      clock_.advance(SERIAL_READY_TIMEOUT);
      throw SystemError(ERR_DEVICE_TIMEOUT, "the byte did not go out");
    }
    --*writesLeft_;
  }
  sent_.push_back({byte, clock_.steady()});
  if (player_) player_(byte);
}

std::optional<std::uint8_t> HeadlessSerialPort::read() {
  if (!open_) throw SystemError(ERR_BAD_FILE_NUMBER, "the serial port is not open");
  if (!inputWaiting()) return std::nullopt;
  const Arrival arrival = arrivals_.front();
  // Removed before the error is thrown, so the next read goes on with what follows it.
  arrivals_.pop_front();
  if (!arrival.byte) throw SystemError(ERR_DEVICE_IO, "a line error on a byte received");
  return arrival.byte;
}

bool HeadlessSerialPort::inputWaiting() {
  // Looking at the front is enough, because schedule keeps the earliest arrival there.
  return open_ && !arrivals_.empty() && arrivals_.front().when <= clock_.steady();
}

std::optional<std::chrono::milliseconds> HeadlessSerialPort::nextArrival() const {
  if (!open_ || arrivals_.empty()) return std::nullopt;
  return arrivals_.front().when;
}

}  // namespace ks
