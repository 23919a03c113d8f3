/*
 * Puts the instructor's programs on the screen, asks their common questions and wraps file work in
 * retry prompts. A program calls startInstructorScreens first, since the other functions lay out
 * their text by the message column and colours it leaves in the settings. The questions read one
 * key at a time with readKey, which leaves its result in the prompt state of Screens, and
 * isLeavingKey and the callers look for it there. A file error arrives as a SystemError and
 * becomes a prompt, whose answer either repeats the work or gives it up.
 */
#include "instructor/common/instructor_program.h"

#include "platform/dos/dos.h"
#include "platform/error.h"
#include "screens/keys.h"
#include "screens/prompts.h"
#include "screens/screen_writing.h"
#include "shared/display_settings.h"

namespace ks {

// The student's view is worked out from the message column as VARS gave it, before that column is
// corrected for the instructor. With a VARS column of 3 on the colour display, the student gets 40
// columns and column 3, the instructor 80 columns and column 22. With 22 in VARS the student still
// gets column 3, since anything above 20 is too far right for 40 columns.
StudentView startInstructorScreens(Screens& screens) {
  Console& console = screens.pc.console;
  console.setKeyLine(false);
  for (int k = 1; k <= FUNCTION_KEYS; ++k) console.setKeyText(k, "");
  screens.prompt.escReturns = true;
  try {
    screens.settings = readVarsFile(screens.pc.dos, VARS_FILE);
    followForeground(screens);
  } catch (const SystemError&) {
    // Anything already taken over before the failure is dropped, so the plain settings start from
    // the defaults.
    screens.settings = DisplaySettings{};
    plainTextSettings(screens);
  }
  // The display in use is the one the front end left; a student's screens there keep its width.
  const bool colour = console.activeAdapter() == Adapter::Colour;
  // Set after both the read and its fallback, so that the adapter really in use overrides what
  // either of them put here.
  screens.settings.activeDisplay = colour ? 2 : 1;
  StudentView student;
  if (colour) {
    console.setTextMode(screens.settings.colourBurst == 2);
    student = {40, screens.settings.messageColumn > 20 ? 3 : screens.settings.messageColumn};
  } else {
    student = {80, screens.settings.messageColumn < 10 ? 22 : screens.settings.messageColumn};
  }
  screens.columns = 80;
  if (screens.settings.messageColumn < 10) screens.settings.messageColumn = 22;
  console.setWidth(screenColumns(screens));
  console.showCursor(false);
  setColours(screens, screens.settings.foregroundColour, screens.settings.backgroundColour, screens.settings.borderColour);
  clearScreen(screens);
  return student;
}

void returnToMainMenu(Screens& screens) {
  for (;;) {
    try {
      // A missing program is thrown as a SystemError too, so it reaches the same retry prompt as a
      // start that fails.
      if (!screens.pc.dos.exists(MAIN_MENU_PROGRAM)) throw SystemError(ERR_FILE_NOT_FOUND, std::string(MAIN_MENU_PROGRAM));
      screens.pc.bios.setRunState(2);
      clearScreen(screens);
      screens.pc.startProgram(MAIN_MENU_PROGRAM);
    } catch (const SystemError& error) {
      if (!retryPrompt(screens, "start the Kestrune menu, A:KSMENU.EXE", error.code())) endProgram(screens, true);
    }
  }
}

void titledScreen(Screens& screens, std::string_view title) {
  clearScreen(screens);
  // Centres the title: 17 characters on 80 columns give (80 - 17) / 2 + 1 = 32. A title wider than
  // the screen would give a column below 1, so it starts at column 1 instead.
  const int column = std::max(1, (screenColumns(screens) - static_cast<int>(title.size())) / 2 + 1);
  screens.pc.console.locate(2, column);
  writeIn(screens, screens.brightForeground, title);
  setColours(screens, screens.settings.foregroundColour);
}

// Judges the key the last readKey left in the prompt state, so call it before another key is read.
bool isLeavingKey(const Screens& screens) { return screens.prompt.keyCode == key::ESC || screens.prompt.fkey == 10; }

std::optional<char> askDrive(Screens& screens, int row, std::string_view question, char defaultDrive,
                             std::string_view leaving) {
  const int column = screens.settings.messageColumn;
  writeAt(screens, row, column, question);
  screens.pc.console.locate(row + 1, column);
  write(screens, "Press a drive letter, or ");
  writeIn(screens, screens.brightForeground, ENTER_GLYPH);
  writeIn(screens, screens.settings.foregroundColour, std::string(" for ") + defaultDrive + ":");
  screens.pc.console.locate(row + 2, column);
  write(screens, "Or press ");
  writeIn(screens, screens.brightForeground, "Esc");
  writeIn(screens, screens.settings.foregroundColour, " or ");
  writeIn(screens, screens.brightForeground, "F10");
  writeIn(screens, screens.settings.foregroundColour, " " + std::string(leaving) + ".");
  for (;;) {
    readKey(screens);
    const int code = screens.prompt.keyCode;
    if (isLeavingKey(screens)) return std::nullopt;
    if (code == key::ENTER) return defaultDrive;
    // An extended key carries a scan code, which can equal a letter's code (Up is 72, as is 'H'),
    // so those are kept out. The drive itself is not tried here; the caller finds out when it
    // reads from it.
    if (!screens.prompt.extended && code >= 'A' && code <= 'Z') return static_cast<char>(code);
    beep(screens);
  }
}

void pointAtOneLines(Screens& screens, int row) {
  const int column = screens.settings.messageColumn;
  writeAt(screens, row, column, std::string("Use ") + ARROW_UP + " " + ARROW_DOWN + " and the other arrows to");
  writeAt(screens, row + 1, column, "point at one, then press ");
  writeIn(screens, screens.brightForeground, ENTER_GLYPH);
  setColours(screens, screens.settings.foregroundColour);
}

void showMessage(Screens& screens, std::string_view title, const std::vector<std::string>& lines) {
  titledScreen(screens, title);
  int row = 5;
  for (const std::string& line : lines) {
    // Rows 5 to 21 hold 17 lines; further ones are dropped, which keeps row 23 free for the
    // prompt.
    if (row > 21) break;
    // Cuts the line at the right edge: at column 22 of 80, 59 characters fit. Longer text has to
    // be split by the caller.
    writeAt(screens, row++, screens.settings.messageColumn, line.substr(0, static_cast<std::size_t>(screenColumns(screens) - screens.settings.messageColumn + 1)));
  }
  screens.pc.console.locate(23, screens.settings.messageColumn);
  pressEnterLine(screens);
  waitForEnter(screens);
}

bool confirm(Screens& screens, int row, std::string_view question) {
  // The two rows are the question's alone: nothing of what stood there before is left beside it.
  const std::string blank(static_cast<std::size_t>(screenColumns(screens) - 1), ' ');
  writeAt(screens, row, 1, blank);
  writeAt(screens, row + 1, 1, blank);
  writeAt(screens, row, screens.settings.messageColumn, question);
  screens.pc.console.locate(row + 1, screens.settings.messageColumn);
  write(screens, "Press ");
  writeIn(screens, screens.brightForeground, "Y");
  writeIn(screens, screens.settings.foregroundColour, " for yes, any other key for no.");
  readKey(screens);
  return !screens.prompt.extended && screens.prompt.keyCode == 'Y';
}

// The operation is run again from its beginning after each failure, so it must bear being repeated
// when part of it was already done. Exceptions of other types pass through to the caller.
bool withRetry(Screens& screens, std::string_view failedAction, bool writing, const std::function<void()>& operation) {
  for (;;) {
    try {
      operation();
      return true;
    } catch (const RecordLocked&) {
      // Code 70 as well, but no diskette is write-protected: the records are busy elsewhere.
      if (!recordsInUsePrompt(screens)) return false;
    } catch (const SystemError& error) {
      const bool again = writing ? writeRetryPrompt(screens, failedAction, error.code())
                                 : retryPrompt(screens, failedAction, error.code());
      if (!again) return false;
    }
  }
}

}  // namespace ks
