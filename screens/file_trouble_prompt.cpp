/*
 * Tells the student that a file cannot be found and waits for an answer: Enter, Esc or, for the
 * program drive only, a new drive letter. The wording and the keys accepted both depend on
 * screens.prompt, which also carries the answer back to the caller.
 */
#include <string>

#include "screens/keys.h"
#include "screens/prompts.h"
#include "screens/screen_writing.h"

namespace ks {
namespace {

// The drive the student is sent to: the lesson drive, or the program drive ("default" for the
// current one).
std::string driveWord(const PromptContext& prompt) {
  // Only the first character is shown, so "B:" becomes "B " and the blank separates it from the
  // word "drive".
  if (prompt.lessonPrompt) return prompt.lessonDriveLetter.substr(0, 1) + " ";
  if (prompt.programDrive.empty()) return "default ";
  return prompt.programDrive.substr(0, 1) + " ";
}

void drawFileTroublePrompt(Screens& screens) {
  const PromptContext& prompt = screens.prompt;
  const int foreground = screens.settings.foregroundColour;
  const int bright = screens.brightForeground;
  const int column = screens.settings.messageColumn;
  clearScreen(screens);
  writeAt(screens, 4, column, "I am having trouble finding the");
  screens.pc.console.locate(5, column);
  writeIn(screens, bright, prompt.fileSubject);
  writeIn(screens, foreground, prompt.lessonPrompt ? " lesson file." : ".");
  writeAt(screens, 8, column, "Please make sure that the");
  screens.pc.console.locate(9, column);
  writeIn(screens, bright, prompt.fileSubject);
  setColours(screens, foreground);
  if (prompt.lessonPrompt) write(screens, " lesson file");
  write(screens, " is in the ");
  screens.pc.console.locate(10, column);
  // With a single drive the letter is left out and the line reads "drive, then press".
  if (prompt.driveCount != 1) writeIn(screens, bright, driveWord(prompt));
  writeIn(screens, foreground, "drive, then press ");
  writeIn(screens, bright, std::string(ENTER_GLYPH) + ".");
  setColours(screens, foreground);
  // The lesson drive cannot be changed here, so the offer is hidden; fileTroublePrompt applies the
  // same condition to the key.
  if (!prompt.lessonPrompt) {
    screens.pc.console.locate(12, column);
    orPressDriveLine(screens);
  }
  screens.pc.console.locate(13, column);
  orPressEscLine(screens);
}

bool isDriveLetter(int keyCode) { return keyCode >= 'A' && keyCode <= 'Z'; }

}  // namespace

void fileTroublePrompt(Screens& screens) {
  // A reference, not a copy: readKey stores each key in screens.prompt and the tests below read it
  // from there.
  PromptContext& prompt = screens.prompt;
  drawFileTroublePrompt(screens);
  for (;;) {
    readKey(screens);
    if (prompt.keyCode == key::ENTER) {
      clearScreen(screens);
      return;
    }
    if (prompt.keyCode == key::ESC) {
      // keyCode still holds Esc on this return, which lets the caller tell it from Enter.
      if (prompt.escReturns) return;
      endProgram(screens, true);
    }
    if (isDriveLetter(prompt.keyCode) && !prompt.lessonPrompt) {
      // readKey has already made letters capitals, so typing b stores "B:".
      prompt.programDrive = std::string(1, static_cast<char>(prompt.keyCode)) + ":";
      return;
    }
    beep(screens);
  }
}

}  // namespace ks
