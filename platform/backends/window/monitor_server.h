#pragma once
// The monitor's end of the socket in the machine folder. One program has the windows at a
// time; a program that connects while another has them is told so (Busy), unless the other has
// already gone, as it has when it started the newcomer in its place. Everything read is decoded
// and checked before it is passed on; a program that sends what is not the protocol is cut off.
// The socket is served on a thread of its own, so that the windows never wait for it.
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/backends/window/monitor_protocol.h"

namespace ks::monitor {

// The socket cannot be had: another monitor answers on it, or it cannot be made.
class ServerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MonitorServer {
 public:
  // Listens on the machine folder's socket, replacing a socket file left by a monitor that is
  // gone. `wake` is called on the server's thread whenever there is something to take.
  MonitorServer(const std::filesystem::path& home, std::function<void()> wake);
  ~MonitorServer();
  MonitorServer(const MonitorServer&) = delete;
  MonitorServer& operator=(const MonitorServer&) = delete;

  // What the programs sent since the last call, in order.
  std::vector<Message> take();
  // Whether a program has the windows now, and how long none has had them.
  bool connected() const;
  std::chrono::steady_clock::duration idleFor() const;
  // To the program that has the windows; nothing when none has.
  void send(const Message& message);

 private:
  void serve();
  void accept();
  void readClient();
  void dropClient();
  bool drainClient();
  bool handleMessage(Message message);

  std::filesystem::path socketPath_;
  std::function<void()> wake_;
  int listenFd_ = -1;
  int stopPipe_[2] = {-1, -1};
  mutable std::mutex mutex_;  // guards what follows, which the windows' thread reads
  int clientFd_ = -1;
  bool welcomed_ = false;
  Decoder decoder_;
  std::vector<Message> inbox_;
  std::chrono::steady_clock::time_point lastSeen_;
  std::thread thread_;
};

}  // namespace ks::monitor
