#pragma once
// An input besides the keyboard that a program may wait on together with the keys: the serial
// port's receive line. A wait for "a key or the player" sleeps on both at once.
#include <chrono>
#include <optional>

namespace ks {

class InputLine {
 public:
  virtual ~InputLine() = default;
  // Something is waiting to be read now (a byte, or a line error to report).
  virtual bool inputWaiting() = 0;
  // The operating system's descriptor a real wait sleeps on, or -1 when there is none.
  virtual int waitDescriptor() const { return -1; }
  // On a virtual clock: the steady time at which the next input arrives, when one is to come.
  virtual std::optional<std::chrono::milliseconds> nextArrival() const { return std::nullopt; }
};

}  // namespace ks
