/*
 * Turns a script into key strings in one pass from left to right: a character outside braces is a
 * key by itself, and a braced name is looked up in NAMED_KEYS whatever its ASCII letter case. A
 * bad name or a missing brace throws, so no partial list is returned.
 */
#include "platform/backends/headless/key_script.h"

#include <array>
#include <stdexcept>

#include "platform/keyboard.h"
#include "platform/ascii_case.h"

namespace ks {
namespace {

// extended selects the form of the key: code is either a scan code passed to extendedKey, or the
// single character itself.
struct NamedKey {
  std::string_view name;
  int code;
  bool extended;
};

constexpr std::array<NamedKey, 26> NAMED_KEYS = {{
    {"Enter", key::ENTER, false}, {"Esc", key::ESC, false},      {"Bksp", key::BACKSPACE, false},
    {"Tab", 9, false},            {"{", '{', false},             {"F1", scan::F1, true},
    {"F2", scan::F2, true},       {"F3", scan::F3, true},        {"F4", scan::F4, true},
    {"F5", scan::F5, true},       {"F6", scan::F6, true},        {"F7", scan::F7, true},
    {"F8", scan::F8, true},       {"F9", scan::F9, true},        {"F10", scan::F10, true},
    {"Home", scan::HOME, true},   {"End", scan::END, true},      {"PgUp", scan::PAGE_UP, true},
    {"PgDn", scan::PAGE_DOWN, true}, {"Up", scan::UP, true},     {"Down", scan::DOWN, true},
    {"Left", scan::LEFT, true},   {"Right", scan::RIGHT, true},  {"Ins", scan::INSERT, true},
    {"Del", scan::DELETE, true},  {"Space", ' ', false},
}};

bool sameName(std::string_view a, std::string_view b) {
  // Comparing lengths first keeps the loop inside both names and stops "F1" from matching "F10".
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

std::string namedKey(std::string_view name) {
  for (const NamedKey& k : NAMED_KEYS) {
    if (!sameName(k.name, name)) continue;
    return k.extended ? extendedKey(k.code) : std::string(1, static_cast<char>(k.code));
  }
  throw std::invalid_argument("unknown key name {" + std::string(name) + "}");
}

}  // namespace

std::vector<std::string> parseKeyScript(std::string_view script) {
  std::vector<std::string> keys;
  std::size_t pos = 0;
  while (pos < script.size()) {
    if (script[pos] != '{') {
      keys.emplace_back(1, script[pos++]);
      continue;
    }
    // The name runs to the first closing brace after at least one character, so "{{}" names "{".
    const std::size_t close = script.find('}', pos + 2);
    // A lone "{}" ends here too, because the search starts beyond its closing brace.
    if (close == std::string_view::npos) throw std::invalid_argument("unclosed { in key script");
    // For "{Esc}" at position 0, close is 4, the name is the 3 characters from 1, and reading goes
    // on at 5.
    keys.push_back(namedKey(script.substr(pos + 1, close - pos - 1)));
    pos = close + 1;
  }
  return keys;
}

}  // namespace ks
