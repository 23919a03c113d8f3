#include "web/server/sign_in_limit.h"

namespace ks::web {
namespace {

constexpr std::size_t TIDY_ABOVE = 4096;  // addresses remembered before the quiet ones are let go

}  // namespace

bool SignInLimit::allow(const std::string& address, Clock::time_point now) {
  if (attempts_.size() > TIDY_ABOVE) {
    std::erase_if(attempts_, [now](const auto& entry) { return entry.second.empty() || now - entry.second.back() >= WINDOW; });
  }
  const auto found = attempts_.find(address);
  if (found == attempts_.end()) return true;
  std::deque<Clock::time_point>& times = found->second;
  while (!times.empty() && now - times.front() >= WINDOW) times.pop_front();
  return times.size() < static_cast<std::size_t>(tries_);
}

void SignInLimit::refused(const std::string& address, Clock::time_point now) { attempts_[address].push_back(now); }

}  // namespace ks::web
