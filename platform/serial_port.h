#pragma once
// The first serial port (COM1), 1200 baud 8N1, as the video-disc player link uses it.
#include <chrono>
#include <cstdint>
#include <optional>

namespace ks {

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  virtual void write(std::uint8_t byte) = 0;
  virtual std::optional<std::uint8_t> read() = 0;  // without waiting
  virtual bool readyToSend() = 0;
};

}  // namespace ks
