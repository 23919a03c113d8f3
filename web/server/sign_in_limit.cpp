/*
 * Keeps the recent refusals of each address; refused turns too many within a minute into a growing
 * pause, which waitOf reads.
 */
#include "web/server/sign_in_limit.h"

namespace ks::web {
namespace {

constexpr std::size_t TIDY_ABOVE = 4096;  // addresses remembered before the quiet ones are let go

}  // namespace

bool SignInLimit::quiet(const Address& address, Clock::time_point now) const {
  // By default 900 + 60 = 960 s after the last refusal.
  return now >= address.pausedUntil && now - address.lastRefusal >= longestPause_ + WINDOW;
}

SignInLimit::Clock::duration SignInLimit::waitOf(const std::string& address, Clock::time_point now) {
  // Letting go of quiet entries loses nothing: refused would reset them anyway.
  if (addresses_.size() > TIDY_ABOVE) std::erase_if(addresses_, [this, now](const auto& entry) { return quiet(entry.second, now); });
  const auto found = addresses_.find(address);
  if (found == addresses_.end()) return Clock::duration::zero();
  return std::max(found->second.pausedUntil - now, Clock::duration::zero());
}

std::chrono::seconds SignInLimit::refused(const std::string& address, Clock::time_point now) {
  Address& entry = addresses_[address];
  if (quiet(entry, now)) entry = Address{};
  while (!entry.refusals.empty() && now - entry.refusals.front() >= WINDOW) entry.refusals.pop_front();
  entry.refusals.push_back(now);
  entry.lastRefusal = now;
  if (entry.refusals.size() < static_cast<std::size_t>(tries_)) return std::chrono::seconds(0);
  // The next pause needs a full set of new refusals; lastPause stays, so that it can double.
  entry.refusals.clear();
  // By default 60, 120, 240, 480, then 900 s, as 960 is over the cap.
  entry.lastPause = entry.lastPause.count() == 0 ? firstPause_ : std::min(entry.lastPause * 2, longestPause_);
  entry.pausedUntil = now + entry.lastPause;
  return entry.lastPause;
}

}  // namespace ks::web
