#pragma once
// The prompt screens every menu program (the front end, the instructor's programs) falls back
// on, and the end of the program.
#include <string_view>

#include "screens/screens.h"
#include "platform/error.h"

namespace ks {

// Writes 0 to the run-state byte, clears the screen when asked, and ends the program.
[[noreturn]] void endProgram(Screens& screens, bool clear, int status = 0);

// A file of the front end cannot be found: returns after Enter (screen cleared), after a drive
// letter (program form only; programDrive changed, screen kept) or after Esc when escReturns is
// set (keyCode 27); otherwise Esc ends the program.
void fileTroublePrompt(Screens& screens);
// The program diskette is write-protected: returns after Enter, or after Esc when escReturns is
// set; otherwise Esc ends the program, leaving the screen as it is.
void writeProtectPrompt(Screens& screens);
// An error nothing else handles: shows the code and where it happened, waits for Enter, ends.
[[noreturn]] void fatalErrorScreen(Screens& screens, int errorCode, int location);
// Writing a program file (VARS, vars2) failed: a missing file or drive brings up the
// file-trouble prompt, a write-protected diskette the write-protect prompt, and the caller
// writes again; any other error is raised again.
void writeTroublePrompt(Screens& screens, const SystemError& error);
// A file operation of the instructor's programs failed: says what could not be done and the
// error, then returns true for Enter (try again) or false for Esc (give up).
bool retryPrompt(Screens& screens, std::string_view failedAction, int errorCode);
// A record another machine keeps locked past the file's patience (a lesson or the Reporter is
// writing there): true for Enter (try again), false for Esc (give up).
bool recordsInUsePrompt(Screens& screens);
// A write failed: the write-protect prompt for 70 (Esc there gives up when escReturns is set),
// retryPrompt for anything else. True: write again.
bool writeRetryPrompt(Screens& screens, std::string_view failedAction, int errorCode);
// On a one-drive machine: take one diskette out, put the other in.
void diskSwapPrompt(Screens& screens, std::string_view removeName, std::string_view insertName);

}  // namespace ks
