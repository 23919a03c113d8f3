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

// How the display in use shows a student's screens: its own width and message column.
struct StudentView {
  int columns = 80;
  int messageColumn = 22;
};

// Takes row 25 for the label line, loads VARS (the plain settings when it cannot be read),
// shows 80 columns on the display in use (the colour display too, as the instructor's screens
// are laid out for them) in its colours, and clears the screen. What the display shows a
// student is given back, for the screens the programs show as the student would see them.
StudentView startInstructorScreens(Screens& screens);

// Starts the front end at its main menu; when it cannot be started, the retry prompt, and Esc
// there ends the program.
[[noreturn]] void returnToMainMenu(Screens& screens);

// The screen cleared and a title on row 2.
void titledScreen(Screens& screens, std::string_view title);

// How the instructor's programs are left: Esc or F10 on a program's list goes back to its drive
// question; Esc or F10 at a drive question goes back one step more, to KSMENU's main menu from
// the first. A key a screen does not take beeps.
bool isLeavingKey(const Screens& screens);

// Asks for a drive on a row: a letter A-Z, or Enter for the default; below, what Esc or F10
// does ("for the main menu"). Nothing for Esc or F10; any other key beeps.
std::optional<char> askDrive(Screens& screens, int row, std::string_view question, char defaultDrive,
                             std::string_view leaving);

// "Use <up> <down> and the other arrows to" and "point at one, then press <Enter>" on a row and
// the next, at the message column: what a pointer list says above itself.
void pointAtOneLines(Screens& screens, int row);

// Lines from row 5 at the message column, then "Press <Enter> to continue" and waits.
void showMessage(Screens& screens, std::string_view title, const std::vector<std::string>& lines);

// Asks a question on a row and "Press Y for yes, any other key for no." on the next, both rows
// cleared first; true for Y.
bool confirm(Screens& screens, int row, std::string_view question);

// Runs the operation until it works (true) or the instructor presses Esc at the retry prompt
// (false). SystemError 70 brings up the write-protect prompt when writing; a record lock not had
// in time (RecordLocked) the records-in-use prompt, reading or writing.
bool withRetry(Screens& screens, std::string_view failedAction, bool writing, const std::function<void()>& operation);

}  // namespace ks

namespace ks {

// Lines too long for the screen wrapped at blanks, from the message column (column 2 at 40).
std::vector<std::string> wrappedLines(const std::vector<std::string>& lines, std::size_t width);
// A title and lines the instructor pages through with PgUp, PgDn, Home and End; Enter or Esc
// leaves.
void pagedText(Screens& screens, std::string_view title, const std::vector<std::string>& lines);

}  // namespace ks
