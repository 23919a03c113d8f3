#pragma once
// Sign-in attempts from one address: so many refused in a minute, then "Too many tries" until the
// oldest is a minute old. Only refusals count, so that a class behind one address (a school's
// network) signs in at once while a guesser is held to a few tries a minute. The clock is the
// caller's.
#include <chrono>
#include <deque>
#include <map>
#include <string>

namespace ks::web {

class SignInLimit {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds WINDOW{60};

  explicit SignInLimit(int triesPerMinute) : tries_(triesPerMinute) {}
  // False when the address has used up its tries.
  bool allow(const std::string& address, Clock::time_point now);
  void refused(const std::string& address, Clock::time_point now);

 private:
  int tries_;
  std::map<std::string, std::deque<Clock::time_point>> attempts_;
};

}  // namespace ks::web
