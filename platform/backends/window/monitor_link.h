#pragma once
// A program's end of the socket to the monitor process: connecting (and starting the monitor
// when none answers, or when the socket file was left by one that was killed), sending, and the
// keys that come back.
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/backends/window/monitor_protocol.h"
#include "platform/display.h"

namespace ks::monitor {

// The monitor cannot be had: it would not start, or another program has its windows.
class MonitorUnavailable : public DisplayUnavailable {
 public:
  using DisplayUnavailable::DisplayUnavailable;
};

// The monitor would not start because there is no desktop to show its windows on: nothing the
// program can do changes that, so it is not a reason to go on in the terminal unasked.
class NoDesktop : public MonitorUnavailable {
 public:
  using MonitorUnavailable::MonitorUnavailable;
};

// The monitor went away while the program ran: its socket closed, it crashed, it sent bytes
// that are not the protocol, or the student closed its window.
class MonitorLost : public DisplayLost {
 public:
  using DisplayLost::DisplayLost;
};

// The monitor program: KESTRUNE_MONITOR when set, otherwise ks-monitor beside this program.
std::filesystem::path monitorProgram();

class MonitorLink {
 public:
  // Connects to the monitor of the machine folder, starting it when needed, and says hello.
  // Throws MonitorUnavailable with the reason.
  MonitorLink(const std::filesystem::path& home, const Hello& hello);
  ~MonitorLink();
  MonitorLink(const MonitorLink&) = delete;
  MonitorLink& operator=(const MonitorLink&) = delete;

  // Throws MonitorLost.
  void send(const Message& message);
  void sendBytes(const std::string& bytes);
  // The next key typed in the windows, waiting up to timeoutMs (0: not at all, -1: without end).
  // Throws MonitorLost.
  std::optional<std::string> nextKey(int timeoutMs);
  void flushKeys();
  // Called when a signal breaks a wait for the monitor; it may throw to end the wait.
  void setInterruptCheck(std::function<void()> check) { interruptCheck_ = std::move(check); }

 private:
  // Reads what the socket holds, waiting up to timeoutMs for the first byte; false on a timeout.
  bool receive(int timeoutMs);

  int fd_ = -1;
  Decoder decoder_;
  std::deque<std::string> keys_;
  std::function<void()> interruptCheck_;
};

}  // namespace ks::monitor
