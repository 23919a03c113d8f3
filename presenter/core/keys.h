#pragma once
// The last key read, decoded.
#include <string>

namespace ks {

struct KeyState {
  std::string keyText;  // one character, or NUL and the scan code
  int keyCode = 0;      // the code of keyText's last character
  int keyLength = 0;
  bool pageKey = false;
  bool homeKey = false;
  bool pageUpKey = false;
  bool endKey = false;
  bool pageDownKey = false;
  long keysTaken = 0;   // every key read so far, so that a routine can tell whether one came
};

struct Presenter;

// Waits for one key (during demo playback it comes from the demo) and decodes it.
void getKey(Presenter& p);

}  // namespace ks
