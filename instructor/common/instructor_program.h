#pragma once
// What the instructor's programs (the Reporter, the Preparer) share: their start on the display
// the front end left, with the settings of VARS; the questions they ask; the way back to the
// main menu; a file operation retried until it works or the instructor gives up.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screens/screens.h"

namespace ks {

// The front end on drive A, which opens at the main menu again (run state 2).
constexpr std::string_view MAIN_MENU_PROGRAM = "A:KSMENU.EXE";

// Takes row 25 for the label line, loads VARS (the plain settings when it cannot be read),
// sets the width of the display in use, its colours, and clears the screen.
void startInstructorScreens(Screens& screens);

// Starts the front end at its main menu; when it cannot be started, the retry prompt, and Esc
// there ends the program.
[[noreturn]] void returnToMainMenu(Screens& screens);

// The screen cleared and a title on row 2.
void titledScreen(Screens& screens, std::string_view title);

// Asks for a drive on a row: a letter A-Z, or Enter for the default. Nothing for Esc.
std::optional<char> askDrive(Screens& screens, int row, std::string_view question, char defaultDrive);

// "Use <up> <down> and the other arrows to" and "point at one, then press <Enter>" on a row and
// the next, at the message column: what a pointer list says above itself.
void pointAtOneLines(Screens& screens, int row);

// Lines from row 5 at the message column, then "Press <Enter> to continue" and waits.
void showMessage(Screens& screens, std::string_view title, const std::vector<std::string>& lines);

// Asks "Press Y to ..., any other key to keep" on a row; true for Y.
bool confirm(Screens& screens, int row, std::string_view question);

// Runs the operation until it works (true) or the instructor presses Esc at the retry prompt
// (false). SystemError 70 brings up the write-protect prompt when writing.
bool withRetry(Screens& screens, std::string_view failedAction, bool writing, const std::function<void()>& operation);

}  // namespace ks

namespace ks {

// Lines too long for the screen wrapped at blanks, from the message column (column 2 at 40).
std::vector<std::string> wrappedLines(const std::vector<std::string>& lines, std::size_t width);
// A title and lines the instructor pages through with PgUp, PgDn, Home and End; Enter or Esc
// leaves.
void pagedText(Screens& screens, std::string_view title, const std::vector<std::string>& lines);

}  // namespace ks
