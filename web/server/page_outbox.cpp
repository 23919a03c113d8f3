/*
 * Queues messages for a page so that a slow one gets the latest state, not a backlog. put()
 * replaces a waiting message of the same slot and caps those without one; take() hands out the
 * front.
 */
#include "web/server/page_outbox.h"

#include <algorithm>

#include "platform/backends/window/monitor_protocol.h"

namespace ks::web {

int stateSlotOf(const std::string& message) {
  using monitor::Kind;
  if (message.size() < monitor::HEADER_BYTES) return -1;
  const auto kind = static_cast<Kind>(message[0]);
  if (kind == Kind::Screen && message.size() > monitor::HEADER_BYTES)
    return static_cast<int>(kind) * 4 + static_cast<unsigned char>(message[monitor::HEADER_BYTES]);
  if (kind == Kind::Hello || kind == Kind::Graphics || kind == Kind::Active) return static_cast<int>(kind) * 4;
  return -1;
}

void PageOutbox::put(SharedBytes message) {
  const int slot = stateSlotOf(*message);
  if (slot >= 0) {
    const auto same = std::find_if(waiting_.begin(), waiting_.end(), [slot](const Waiting& w) { return w.slot == slot; });
    if (same != waiting_.end()) {
      // The newer message takes the older one's place in the queue.
      same->message = std::move(message);
      return;
    }
  } else if (++tones_ > MAX_TONE_MESSAGES) {
    // tones_ already counts the new message: at the cap, the oldest goes and the count returns to
    // MAX_TONE_MESSAGES.
    const auto oldest = std::find_if(waiting_.begin(), waiting_.end(), [](const Waiting& w) { return w.slot < 0; });
    waiting_.erase(oldest);
    --tones_;
  }
  waiting_.push_back({slot, std::move(message)});
}

SharedBytes PageOutbox::take() {
  if (waiting_.empty()) return nullptr;
  Waiting next = std::move(waiting_.front());
  waiting_.pop_front();
  if (next.slot < 0) --tones_;
  return next.message;
}

}  // namespace ks::web
