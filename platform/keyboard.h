#pragma once
// Keys as the PC gives them: one character, or NUL followed by the scan code of an extended key.
#include <chrono>
#include <optional>
#include <string>

#include "platform/input_line.h"

namespace ks {

namespace scan {
constexpr int F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67, F10 = 68;
constexpr int HOME = 71, UP = 72, PAGE_UP = 73, LEFT = 75, RIGHT = 77, END = 79, DOWN = 80,
              PAGE_DOWN = 81, INSERT = 82, DELETE = 83;
}  // namespace scan

namespace key {
constexpr char BACKSPACE = 8;
constexpr char ENTER = 13;
constexpr char ESC = 27;
}  // namespace key

// The two-character form of an extended key.
inline std::string extendedKey(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // INKEY$: the next key typed, without waiting.
  virtual std::optional<std::string> poll() = 0;
  // Waits for a key; with a timeout, gives up after that long (the headless PC moves its
  // virtual clock on instead of waiting).
  virtual std::optional<std::string> wait(std::optional<std::chrono::milliseconds> timeout) = 0;
  // Throws away every key typed ahead.
  virtual void flush() = 0;
  // INKEY$ when only a key typed ahead may answer: the next key already typed, without waiting,
  // or nothing. A keyboard that makes up its keys as the program asks for them (the headless
  // one) gives only the keys it holds as typed by now, never the next key it would make up.
  virtual std::optional<std::string> takeTypedAhead() { return poll(); }

  // Waits for a key or for input on the line, whichever comes first: the key, or nothing when
  // the line has something waiting (or the timeout passed). A keyboard that cannot sleep on both
  // at once looks at the line between short waits for a key.
  virtual std::optional<std::string> waitWith(InputLine& line, std::optional<std::chrono::milliseconds> timeout);

  std::string waitKey() { return *wait(std::nullopt); }
};

}  // namespace ks
