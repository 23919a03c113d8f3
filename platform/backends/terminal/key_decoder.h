#pragma once
// Turns the bytes a terminal sends into keys as the PC gives them: escape sequences of the
// xterm, VT220, Linux console and rxvt kinds into NUL and a scan code, Enter as 13, Backspace as
// 8, typed Unicode letters into their code page 437 bytes.
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace ks {

// Ctrl-C as a key, for terminals that send it as a byte: the keyboard ends the program with it.
constexpr char INTERRUPT_KEY = 3;

class KeyDecoder {
 public:
  // Bytes as they were read from the terminal, in one piece.
  void feed(std::string_view bytes);
  // The next whole key, if there is one.
  std::optional<std::string> next();
  // An Esc (or the start of a sequence) waits for the rest of its sequence.
  bool waitingForMore() const { return !pending_.empty(); }
  // No more bytes came in time: what waits is the Esc key, and whatever followed it are keys.
  void timeOut();
  void clear();

 private:
  enum class Match { Key, Incomplete, Ignored };
  void decodePending(bool final);
  Match decodeOne(std::string_view bytes, std::size_t& used);

  std::string pending_;
  std::deque<std::string> keys_;
  bool afterReturn_ = false;
};

}  // namespace ks
