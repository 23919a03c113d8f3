#include "platform/backends/terminal/key_decoder.h"

#include <array>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace ks {
namespace {

constexpr char ESC = 0x1B;
// A sequence longer than this is noise, not a key (a terminal's device attributes can take 40).
constexpr std::size_t LONGEST_SEQUENCE = 64;
// A PC gives NUL and scan code 3 for Ctrl-@, so a NUL byte cannot stand for itself.
constexpr int SCAN_CTRL_AT = 3;
constexpr int SCAN_SHIFT_TAB = 15;

struct NumberedKey {
  int number;
  int scanCode;
};

// ESC [ n ~ (VT220, xterm, Linux console, rxvt; rxvt ends shifted and controlled forms in $, ^, @).
constexpr std::array<NumberedKey, 18> NUMBERED_KEYS = {{
    {1, scan::HOME}, {2, scan::INSERT}, {3, scan::DELETE}, {4, scan::END}, {5, scan::PAGE_UP},
    {6, scan::PAGE_DOWN}, {7, scan::HOME}, {8, scan::END}, {11, scan::F1}, {12, scan::F2},
    {13, scan::F3}, {14, scan::F4}, {15, scan::F5}, {17, scan::F6}, {18, scan::F7},
    {19, scan::F8}, {20, scan::F9}, {21, scan::F10},
}};

struct LetterKey {
  char final;
  int scanCode;
};

// ESC [ x and ESC O x, with or without modifier parameters (xterm, VT220 cursor keys in either
// mode, rxvt's shifted and controlled arrows in lower case).
constexpr std::array<LetterKey, 15> LETTER_KEYS = {{
    {'A', scan::UP}, {'B', scan::DOWN}, {'C', scan::RIGHT}, {'D', scan::LEFT},
    {'H', scan::HOME}, {'F', scan::END}, {'P', scan::F1}, {'Q', scan::F2}, {'R', scan::F3},
    {'S', scan::F4}, {'Z', SCAN_SHIFT_TAB},
    {'a', scan::UP}, {'b', scan::DOWN}, {'c', scan::RIGHT}, {'d', scan::LEFT},
}};

// ESC [ [ x: the Linux console's F1 to F5.
constexpr std::array<LetterKey, 5> LINUX_FUNCTION_KEYS = {{
    {'A', scan::F1}, {'B', scan::F2}, {'C', scan::F3}, {'D', scan::F4}, {'E', scan::F5},
}};

template <std::size_t N>
std::optional<int> findLetter(const std::array<LetterKey, N>& table, char final) {
  for (const LetterKey& k : table) {
    if (k.final == final) return k.scanCode;
  }
  return std::nullopt;
}

std::optional<int> findNumbered(int number) {
  for (const NumberedKey& k : NUMBERED_KEYS) {
    if (k.number == number) return k.scanCode;
  }
  return std::nullopt;
}

bool isFinalByte(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

// The length of a UTF-8 sequence from its lead byte; 0 for a byte that cannot lead one.
std::size_t utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
  afterReturn_ = false;
  pending_ += bytes;
  decodePending(false);
}

std::optional<std::string> KeyDecoder::next() {
  if (keys_.empty()) return std::nullopt;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void KeyDecoder::timeOut() { decodePending(true); }

void KeyDecoder::clear() {
  pending_.clear();
  keys_.clear();
  afterReturn_ = false;
}

void KeyDecoder::decodePending(bool final) {
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    std::size_t used = 0;
    const Match match = decodeOne(std::string_view(pending_).substr(pos), used);
    if (match == Match::Incomplete) {
      if (!final) break;
      // The rest never came: a lone Esc, or a stray byte of a broken character.
      if (pending_[pos] == ESC) keys_.push_back(std::string(1, ESC));
      ++pos;
      continue;
    }
    pos += used;
  }
  pending_.erase(0, pos);
}

KeyDecoder::Match KeyDecoder::decodeOne(std::string_view bytes, std::size_t& used) {
  const auto first = static_cast<unsigned char>(bytes[0]);
  const bool wasReturn = afterReturn_;
  afterReturn_ = false;
  used = 1;
  if (first == '\r' || first == '\n') {
    // A terminal that ends lines with CR LF still means one Enter.
    if (first == '\n' && wasReturn) return Match::Ignored;
    afterReturn_ = first == '\r';
    keys_.push_back(std::string(1, key::ENTER));
    return Match::Key;
  }
  if (first == 0x7F || first == 0x08) {
    keys_.push_back(std::string(1, key::BACKSPACE));
    return Match::Key;
  }
  if (first == 0) {
    keys_.push_back(extendedKey(SCAN_CTRL_AT));
    return Match::Key;
  }
  if (first >= 0x80) {
    const std::size_t length = utf8SequenceLength(first);
    if (length == 0) return Match::Ignored;
    if (bytes.size() < length) return Match::Incomplete;
    char32_t c = first & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if ((b & 0xC0) != 0x80) return Match::Ignored;
      c = (c << 6) | (b & 0x3F);
    }
    used = length;
    if (const auto pc = cp437FromUnicode(c)) keys_.push_back(std::string(1, static_cast<char>(*pc)));
    return Match::Key;
  }
  if (first != ESC) {
    keys_.push_back(std::string(1, static_cast<char>(first)));
    return Match::Key;
  }

  if (bytes.size() < 2) return Match::Incomplete;
  const char kind = bytes[1];
  if (kind == 'O') {
    if (bytes.size() < 3) return Match::Incomplete;
    used = 3;
    if (bytes[2] == 'M') {
      keys_.push_back(std::string(1, key::ENTER));  // Enter on the keypad in application mode
      return Match::Key;
    }
    if (const auto code = findLetter(LETTER_KEYS, bytes[2])) {
      keys_.push_back(extendedKey(*code));
      return Match::Key;
    }
    return Match::Ignored;
  }
  if (kind != '[') {
    // Esc followed by an ordinary key: two keys.
    keys_.push_back(std::string(1, ESC));
    return Match::Key;
  }
  if (bytes.size() >= 3 && bytes[2] == '[') {
    if (bytes.size() < 4) return Match::Incomplete;
    used = 4;
    if (const auto code = findLetter(LINUX_FUNCTION_KEYS, bytes[3])) {
      keys_.push_back(extendedKey(*code));
      return Match::Key;
    }
    return Match::Ignored;
  }
  // A control sequence: parameters, then one final byte. rxvt ends its shifted forms of the
  // numbered keys with '$', which is not a final byte.
  std::size_t end = 2;
  while (end < bytes.size() && !isFinalByte(static_cast<unsigned char>(bytes[end])) && bytes[end] != '$') {
    if (end >= LONGEST_SEQUENCE) {
      used = end;
      return Match::Ignored;
    }
    ++end;
  }
  if (end >= bytes.size()) return Match::Incomplete;
  used = end + 1;
  const std::string_view parameters = bytes.substr(2, end - 2);
  const char final = bytes[end];
  // The terminal's answers to what was asked at start-up (device attributes, sizes, the largest
  // image), should one come late, are no keys: no key sends a private marker or a 't'.
  if (!parameters.empty() && (parameters[0] == '?' || parameters[0] == '>')) return Match::Ignored;
  if (final == 't') return Match::Ignored;
  int number = 0;
  for (const char c : parameters) {
    if (c < '0' || c > '9') break;
    // Past three digits no key matches; stop before the number overflows.
    if (number < 1000) number = number * 10 + (c - '0');
  }
  std::optional<int> code;
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    if (!parameters.empty()) code = findNumbered(number);
  } else {
    code = findLetter(LETTER_KEYS, final);
  }
  if (!code) return Match::Ignored;
  keys_.push_back(extendedKey(*code));
  return Match::Key;
}

}  // namespace ks
