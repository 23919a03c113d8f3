#pragma once
// What waits to go to one page. A page that keeps up gets every message in order; one that falls
// behind gets the newest state of each kind (Hello, each adapter's Screen, Graphics, Active)
// instead of a backlog, so that a slow link costs that page frames and nobody else anything.
// Tones are not states: they wait in order, the oldest dropped beyond a few tunes.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>

namespace ks::web {

using SharedBytes = std::shared_ptr<const std::string>;

class PageOutbox {
 public:
  static constexpr std::size_t MAX_TONE_MESSAGES = 32;

  // One whole monitor-protocol message.
  void put(SharedBytes message);
  // The next message to write, or null.
  SharedBytes take();
  bool empty() const { return waiting_.empty(); }
  std::size_t size() const { return waiting_.size(); }

 private:
  struct Waiting {
    int slot;  // the state it replaces; -1 for tones
    SharedBytes message;
  };
  std::deque<Waiting> waiting_;
  std::size_t tones_ = 0;
};

// The state a message sets (one slot per kind, and per adapter for Screen), -1 for none.
int stateSlotOf(const std::string& message);

}  // namespace ks::web
