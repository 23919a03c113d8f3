#pragma once
// The prompt screens every part of the front end falls back on, and the end of the program.
#include <string_view>

#include "frontend/front_end.h"
#include "platform/error.h"

namespace ks {

// Writes 0 to the run-state byte, clears the screen when asked, and ends the program.
[[noreturn]] void endProgram(FrontEnd& frontEnd, bool clear, int status = 0);

// A file of the front end cannot be found: returns after Enter (screen cleared), after a drive
// letter (program form only; programDrive changed, screen kept) or after Esc when escReturns is
// set (keyCode 27); otherwise Esc ends the program.
void fileTroublePrompt(FrontEnd& frontEnd);
// The program diskette is write-protected: returns after Enter, or after Esc when escReturns is
// set; otherwise Esc ends the program, leaving the screen as it is.
void writeProtectPrompt(FrontEnd& frontEnd);
// An error nothing else handles: shows the code and where it happened, waits for Enter, ends.
[[noreturn]] void fatalErrorScreen(FrontEnd& frontEnd, int errorCode, int location);
// Writing a program file (VARS, vars2) failed: a missing file or drive brings up the
// file-trouble prompt, a write-protected diskette the write-protect prompt, and the caller
// writes again; any other error is raised again.
void writeTroublePrompt(FrontEnd& frontEnd, const SystemError& error);
// On a one-drive machine: take one diskette out, put the other in.
void diskSwapPrompt(FrontEnd& frontEnd, std::string_view removeName, std::string_view insertName);

}  // namespace ks
