#pragma once
// The video disc: the link to the player on the first serial port, which lives for the whole
// run, and the settings of the video command file being run.
#include <string>

namespace ks {

struct VideoState {
  // The link.
  std::string linkOpen;        // empty at the start of the run; "n" while opening or after it failed; "y" once open
  bool segmentEnded = false;   // the player has sent the end code 3 since the string began
  int lastCodeSent = 0;        // for the line-trouble report
  std::string lastReceived;    // the last byte read from the player, emptied for every string
  int readErrorCount = 0;      // over the whole run, back to 0 after every 21st

  // The video command file being run.
  int playerModel = 1;         // the row of ks.vid the codes come from
  char audioMode = '3';        // the sound setting of the translation
};

}  // namespace ks
