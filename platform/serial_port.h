#pragma once
// The first serial port (COM1) at 1200 bits per second, 8 data bits, no parity, 1 stop bit, as
// the video-disc player link uses it. Failures are the system's error codes: 24 device time-out
// (the player's ready signals did not come, or a byte could not go out, within 1000 ms), 57
// device I/O error (a line error on a byte received, or the line failing), 68 device unavailable
// (no such device, not a serial line, or in use by another program).
#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/input_line.h"

namespace ks {

// How long the open and every write wait for the player's ready signals.
constexpr std::chrono::milliseconds SERIAL_READY_TIMEOUT{1000};

class SerialPort : public InputLine {
 public:
  // Opens the port for reading and writing and waits for the player to be ready. Opening a port
  // that is open already closes it first.
  virtual void open() = 0;
  virtual void close() = 0;
  // False also once the line's other end has gone for good (a player simulator that ended):
  // only a new open can reach the player again.
  virtual bool isOpen() const = 0;
  // Sends one byte, waiting at most SERIAL_READY_TIMEOUT for the line to take it (24 otherwise).
  virtual void write(std::uint8_t byte) = 0;
  // The next byte received, without waiting; nothing when none is waiting. A byte that arrived
  // with a framing or parity error, or after bytes lost to an overrun, raises 57 (the byte is
  // gone; the next read goes on with the byte after it).
  virtual std::optional<std::uint8_t> read() = 0;
};

}  // namespace ks
