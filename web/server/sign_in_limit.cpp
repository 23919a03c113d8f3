#include "web/server/sign_in_limit.h"

namespace ks::web {
namespace {

constexpr std::size_t TIDY_ABOVE = 4096;  // addresses remembered before the quiet ones are let go

}  // namespace

bool SignInLimit::allow(const std::string& address, Clock::time_point now) {
  if (attempts_.size() > TIDY_ABOVE) {
    std::erase_if(attempts_, [now](const auto& entry) { return entry.second.empty() || now - entry.second.back() >= WINDOW; });
  }
  std::deque<Clock::time_point>& times = attempts_[address];
  while (!times.empty() && now - times.front() >= WINDOW) times.pop_front();
  if (times.size() >= static_cast<std::size_t>(tries_)) return false;
  times.push_back(now);
  return true;
}

}  // namespace ks::web
