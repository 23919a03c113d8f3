#pragma once
// Sign-in attempts from one address: so many refused in a minute, and the address is paused:
// every sign-in of it is refused unheard for a while (a minute at first), each pause that follows
// twice the one before, up to the longest; an address quiet for the longest pause (and a minute)
// starts afresh. Only refusals count, so that a class behind one address (a school's network)
// signs in at once while a guesser is held to a few tries in a long while. The students' and the
// instructor's sign-ins count together. The clock is the caller's.
#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <string>

namespace ks::web {

class SignInLimit {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds WINDOW{60};

  explicit SignInLimit(int triesPerMinute, std::chrono::seconds firstPause = WINDOW,
                       std::chrono::seconds longestPause = std::chrono::minutes(15))
      : tries_(triesPerMinute), firstPause_(firstPause), longestPause_(std::max(firstPause, longestPause)) {}
  // False when the address has used up its tries or is paused.
  bool allow(const std::string& address, Clock::time_point now) { return waitOf(address, now) <= Clock::duration::zero(); }
  // How long the address's pause has still to run (zero or less: it may try).
  Clock::duration waitOf(const std::string& address, Clock::time_point now);
  // Counts a refused sign-in of an address that was allowed to try: the pause it starts, or zero
  // while the address has tries left.
  std::chrono::seconds refused(const std::string& address, Clock::time_point now);

 private:
  struct Address {
    std::deque<Clock::time_point> refusals;  // the last minute's, since the last pause
    Clock::time_point lastRefusal{};
    Clock::time_point pausedUntil{};
    std::chrono::seconds lastPause{0};
  };
  bool quiet(const Address& address, Clock::time_point now) const;

  int tries_;
  std::chrono::seconds firstPause_, longestPause_;
  std::map<std::string, Address> addresses_;
};

}  // namespace ks::web
