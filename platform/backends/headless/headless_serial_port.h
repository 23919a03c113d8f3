#pragma once
// The serial port of the headless PC: every byte sent is recorded with the virtual time it went
// out, and the player's replies (bytes, or line errors) are scripted to arrive at virtual times
// or in answer to what was sent.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/serial_port.h"

namespace ks {

class VirtualClock;

struct SentByte {
  std::uint8_t byte;
  std::chrono::milliseconds when;  // the steady time it was written
  bool operator==(const SentByte&) const = default;
};

class HeadlessSerialPort : public SerialPort {
 public:
  explicit HeadlessSerialPort(VirtualClock& clock) : clock_(clock) {}

  // The line as the test sets it up: a port with no device behind it raises 68 on open; a player
  // switched off never raises its ready signals, and the open raises 24 after its wait.
  void setDevicePresent(bool present) { devicePresent_ = present; }
  void setPlayerReady(bool ready) { playerReady_ = ready; }
  // The player's end of the line goes away: the port is no longer open and writes raise 57.
  void hangUp() { hungUp_ = true; }
  // The writes after the next n succeed no more (or only `failing` of them fail): each raises 24
  // after its wait.
  void failWritesAfter(std::size_t n, std::optional<std::size_t> failing = std::nullopt) {
    writesLeft_ = n;
    failuresLeft_ = failing;
  }

  // The player's replies: bytes (or line errors) that arrive at a steady time, or this long after
  // the clock's present time.
  void arrive(std::chrono::milliseconds when, std::span<const std::uint8_t> bytes);
  void arriveAfter(std::chrono::milliseconds delay, std::span<const std::uint8_t> bytes);
  void lineErrorsAt(std::chrono::milliseconds when, int count = 1);
  // A player that answers what is sent: called after every byte written.
  void onWrite(std::function<void(std::uint8_t)> player) { player_ = std::move(player); }

  const std::vector<SentByte>& sent() const { return sent_; }
  std::vector<std::uint8_t> sentBytes() const;
  void forgetSent() { sent_.clear(); }
  int opens() const { return opens_; }

  void open() override;
  void close() override { open_ = false; }
  bool isOpen() const override { return open_ && !hungUp_; }
  void write(std::uint8_t byte) override;
  std::optional<std::uint8_t> read() override;
  bool inputWaiting() override;
  std::optional<std::chrono::milliseconds> nextArrival() const override;

 private:
  struct Arrival {
    std::chrono::milliseconds when;
    std::optional<std::uint8_t> byte;  // none: a byte received with a line error
  };
  void schedule(Arrival arrival);

  VirtualClock& clock_;
  bool devicePresent_ = true;
  bool playerReady_ = true;
  std::optional<std::size_t> writesLeft_;
  std::optional<std::size_t> failuresLeft_;
  bool open_ = false;
  bool hungUp_ = false;
  int opens_ = 0;
  std::deque<Arrival> arrivals_;  // in the order they arrive
  std::vector<SentByte> sent_;
  std::function<void(std::uint8_t)> player_;
};

}  // namespace ks
