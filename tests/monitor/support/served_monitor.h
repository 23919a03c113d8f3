#pragma once
// The monitor's server in a test, with what it took; a test waits on the server's wake-ups
// rather than on the clock.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/backends/window/monitor_server.h"

namespace ks::monitor {

class ServedMonitor {
 public:
  explicit ServedMonitor(const std::filesystem::path& home)
      : server_(std::make_unique<MonitorServer>(home, [this] {
          const std::lock_guard lock(mutex_);
          ++wakes_;
          woken_.notify_all();
        })) {}

  // Takes messages until `done` says enough.
  template <typename Done>
  void takeUntil(Done done) {
    std::unique_lock lock(mutex_);
    for (;;) {
      // A wake-up after this count brings what the take below may have missed.
      const int seen = wakes_;
      lock.unlock();
      for (Message& m : server_->take()) taken.push_back(std::move(m));
      lock.lock();
      if (done()) return;
      ASSERT_TRUE(woken_.wait_for(lock, std::chrono::seconds(20), [&] { return wakes_ != seen; }))
          << "the monitor was not woken";
    }
  }
  void takeAtLeast(std::size_t count) {
    takeUntil([&] { return taken.size() >= count; });
  }
  MonitorServer& server() { return *server_; }
  // The monitor ends: its socket closes.
  void end() { server_.reset(); }

  std::vector<Message> taken;

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  int wakes_ = 0;
  std::unique_ptr<MonitorServer> server_;
};

}  // namespace ks::monitor
