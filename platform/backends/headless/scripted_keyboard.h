#pragma once
// The keyboard of the headless PC: keys come from a script instead of a person.
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keyboard.h"

namespace ks {

class VirtualClock;

// Scripted keys are typed at the moment the program looks for a key, so a flush never loses
// them; a key given a time is typed when the clock reaches it and is then a key typed ahead.
// Keys arrive in the order they were scripted.
class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(VirtualClock& clock) : clock_(clock) {}

  void type(std::string_view script);
  void typeAt(std::chrono::milliseconds when, std::string_view script);
  std::size_t keysLeft() const { return keys_.size(); }

  std::optional<std::string> poll() override;
  // With no key left and no timeout the scenario is over: throws ScriptExhausted. A wait with a
  // timeout moves the clock on to the key's time or to the deadline, whichever comes first.
  std::optional<std::string> wait(std::optional<std::chrono::milliseconds> timeout) override;
  void flush() override;
  // Takes a key that is there to take; otherwise moves the clock on to whatever comes first: the
  // next timed key, the line's next input, or the deadline. With none of them to come the
  // scenario is over: throws ScriptExhausted.
  std::optional<std::string> waitWith(InputLine& line, std::optional<std::chrono::milliseconds> timeout) override;
  // A timed key whose time has come; a key scripted without a time is not typed yet.
  std::optional<std::string> takeTypedAhead() override;

 private:
  struct ScriptedKey {
    std::optional<std::chrono::milliseconds> when;
    std::string key;
  };
  bool ready(const ScriptedKey& key) const;
  bool typedAhead() const;
  std::string take();

  VirtualClock& clock_;
  std::deque<ScriptedKey> keys_;
};

}  // namespace ks
