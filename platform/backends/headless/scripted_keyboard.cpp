/*
 * Serves keys from one queue, which type and typeAt fill, and moves the virtual clock where a real
 * keyboard would block. Only the front key is looked at, so a timed key that is not yet due holds
 * back the keys behind it, even those without a time. poll, flush and takeTypedAhead leave the
 * clock alone.
 */
#include "platform/backends/headless/scripted_keyboard.h"

#include "platform/backends/headless/headless_pc.h"
#include "platform/backends/headless/key_script.h"

namespace ks {

void ScriptedKeyboard::type(std::string_view script) {
  // The whole script is parsed before the first key is queued, so a bad script leaves the queue as
  // it was.
  for (std::string& key : parseKeyScript(script)) keys_.push_back({std::nullopt, std::move(key)});
}

void ScriptedKeyboard::typeAt(std::chrono::milliseconds when, std::string_view script) {
  for (std::string& key : parseKeyScript(script)) keys_.push_back({when, std::move(key)});
}

bool ScriptedKeyboard::ready(const ScriptedKey& key) const { return !key.when || *key.when <= clock_.steady(); }

std::string ScriptedKeyboard::take() {
  std::string key = std::move(keys_.front().key);
  keys_.pop_front();
  return key;
}

std::optional<std::string> ScriptedKeyboard::poll() {
  if (keys_.empty() || !ready(keys_.front())) return std::nullopt;
  return take();
}

std::optional<std::string> ScriptedKeyboard::wait(std::optional<std::chrono::milliseconds> timeout) {
  if (keys_.empty()) {
    if (!timeout) throw ScriptExhausted{};
    clock_.advance(*timeout);
    return std::nullopt;
  }
  if (ready(keys_.front())) return take();
  const std::chrono::milliseconds now = clock_.steady();
  // A key that is not ready must have a time, so this dereference holds.
  const std::chrono::milliseconds arrival = *keys_.front().when;
  // A key due exactly at the deadline still counts: at 1000 with a timeout of 500, a key at 1500
  // is taken, while one at 1501 gives nothing and leaves the clock at 1500.
  if (timeout && now + *timeout < arrival) {
    clock_.advance(*timeout);
    return std::nullopt;
  }
  clock_.advance(arrival - now);
  return take();
}

std::optional<std::string> ScriptedKeyboard::waitWith(InputLine& line,
                                                      std::optional<std::chrono::milliseconds> timeout) {
  if (!keys_.empty() && ready(keys_.front())) return take();
  // A ready key goes before waiting input; the caller reads the line itself when it gets nothing.
  if (line.inputWaiting()) return std::nullopt;
  const std::chrono::milliseconds now = clock_.steady();
  std::optional<std::chrono::milliseconds> until;
  const auto consider = [&until](std::optional<std::chrono::milliseconds> when) {
    if (when && (!until || *when < *until)) until = when;
  };
  if (!keys_.empty()) consider(keys_.front().when);
  consider(line.nextArrival());
  if (timeout) consider(now + *timeout);
  if (!until) throw ScriptExhausted{};
  clock_.advance(*until - now);
  if (!keys_.empty() && ready(keys_.front())) return take();
  return std::nullopt;
}

bool ScriptedKeyboard::typedAhead() const { return !keys_.empty() && keys_.front().when && ready(keys_.front()); }

void ScriptedKeyboard::flush() {
  while (typedAhead()) keys_.pop_front();
}

std::optional<std::string> ScriptedKeyboard::takeTypedAhead() {
  if (!typedAhead()) return std::nullopt;
  return take();
}

}  // namespace ks
