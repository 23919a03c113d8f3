#pragma once
// COM1 on a real serial line: the device machine.conf's com1 names, opened with termios at 1200
// bits per second, 8 data bits, no parity, 1 stop bit, raw and without blocking. The player is
// ready when DSR and CTS are up; a device without modem lines (a pseudo-terminal, such as the
// player simulator's) counts as ready. Line errors come back as errors of the byte they hit:
// framing and parity errors through the driver's marks, overruns through its error counters.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>

#include "platform/backends/serial/line_marks.h"
#include "platform/serial_port.h"

namespace ks {

class TermiosSerialPort : public SerialPort {
 public:
  explicit TermiosSerialPort(std::filesystem::path device) : device_(std::move(device)) {}
  ~TermiosSerialPort() override;
  TermiosSerialPort(const TermiosSerialPort&) = delete;
  TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

  void open() override;
  void close() override;
  bool isOpen() const override { return fd_ >= 0 && !hungUp_; }
  void write(std::uint8_t byte) override;
  std::optional<std::uint8_t> read() override;
  bool inputWaiting() override;
  // None once the other end has hung up: nothing more can come.
  int waitDescriptor() const override { return hungUp_ ? -1 : fd_; }

 private:
  // Takes in what the driver holds, without waiting.
  void takeIn();
  // Waits until DSR and CTS are up, at most `limitMs`; true when they are (or there are none).
  bool waitForReady(int limitMs);
  void noteOverruns();

  std::filesystem::path device_;
  int fd_ = -1;
  bool modemLines_ = false;
  bool errorCounters_ = false;
  bool hungUp_ = false;
  long overruns_ = 0;
  LineMarks marks_;
  std::deque<ReceivedByte> received_;
};

}  // namespace ks
