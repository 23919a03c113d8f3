#pragma once
// The real PC: what a program's main calls.
#include "platform/pc.h"

namespace ks {

// Loads machine.conf (a malformed one: the message on stderr and status 2, before the screen
// is touched), opens the display it names, builds the PC and runs the program on it, then gives
// the terminal back. The status is the program's (or ProgramEnd's); an interrupted program
// (Ctrl-C, SIGTERM, SIGHUP) leaves run state 0 and ends with 128 + the signal; any other
// escaping error is reported on stderr, once the terminal is back, with status 1.
int runOnRealPc(int (*program)(Pc&));

}  // namespace ks
