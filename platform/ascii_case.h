#pragma once
// The PC's case folding: A-Z and a-z only, every other byte (the accented letters of code page
// 437 too) left as it is. DOS names, answers, labels, keys and commands all fold this way.
#include <string>
#include <string_view>

namespace ks {

constexpr char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string asciiUppered(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = asciiUpper(c);
  return folded;
}
inline std::string asciiLowered(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = asciiLower(c);
  return folded;
}

constexpr bool isAsciiLetter(char c) { return asciiUpper(c) >= 'A' && asciiUpper(c) <= 'Z'; }

// The letter c is the upper-case letter given, in either case.
constexpr bool isLetter(char c, char upper) { return asciiUpper(c) == upper; }

}  // namespace ks
