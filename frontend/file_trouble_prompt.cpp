/*
 * Tells the student which file is missing and where it belongs, then waits for a key that settles
 * what follows. The prompt context picks the wording and the keys: a lesson prompt names the
 * lesson drive and takes no drive letter, while the other kind names the program drive and accepts
 * a new one. Nothing is returned, so a caller learns the answer from the prompt context, above all
 * from programDrive when it builds its path again.
 */
#include <string>

#include "frontend/keys.h"
#include "frontend/prompts.h"
#include "frontend/screen_writing.h"

namespace ks {
namespace {

// The drive the student is sent to: the lesson drive, or the program drive ("default" for the
// current one).
std::string driveWord(const PromptContext& prompt) {
  // Only the letter is shown: a programDrive of "B:" gives "B ", and an empty one gives "default
  // ".
  if (prompt.lessonPrompt) return prompt.lessonDriveLetter.substr(0, 1) + " ";
  if (prompt.programDrive.empty()) return "default ";
  return prompt.programDrive.substr(0, 1) + " ";
}

void drawFileTroublePrompt(FrontEnd& frontEnd) {
  const PromptContext& prompt = frontEnd.prompt;
  const int foreground = frontEnd.settings.foregroundColour;
  const int bright = frontEnd.brightForeground;
  const int column = frontEnd.settings.messageColumn;
  clearScreen(frontEnd);
  writeAt(frontEnd, 4, column, "I am having trouble finding the");
  frontEnd.pc.console.locate(5, column);
  writeIn(frontEnd, bright, prompt.fileSubject);
  writeIn(frontEnd, foreground, prompt.lessonPrompt ? " lesson file." : ".");
  writeAt(frontEnd, 8, column, "Please make sure that the");
  frontEnd.pc.console.locate(9, column);
  writeIn(frontEnd, bright, prompt.fileSubject);
  setColours(frontEnd, foreground);
  if (prompt.lessonPrompt) write(frontEnd, " lesson file");
  write(frontEnd, " is in the ");
  frontEnd.pc.console.locate(10, column);
  // With a single drive there is no letter to tell apart, so the row reads just "drive, then
  // press".
  if (prompt.driveCount != 1) writeIn(frontEnd, bright, driveWord(prompt));
  writeIn(frontEnd, foreground, "drive, then press ");
  writeIn(frontEnd, bright, std::string(ENTER_GLYPH) + ".");
  setColours(frontEnd, foreground);
  if (!prompt.lessonPrompt) {
    frontEnd.pc.console.locate(12, column);
    orPressDriveLine(frontEnd);
  }
  frontEnd.pc.console.locate(13, column);
  orPressEscLine(frontEnd);
}

bool isDriveLetter(int keyCode) { return keyCode >= 'A' && keyCode <= 'Z'; }

}  // namespace

void fileTroublePrompt(FrontEnd& frontEnd) {
  PromptContext& prompt = frontEnd.prompt;
  drawFileTroublePrompt(frontEnd);
  for (;;) {
    readKey(frontEnd);
    if (prompt.keyCode == key::ENTER) {
      clearScreen(frontEnd);
      return;
    }
    if (prompt.keyCode == key::ESC) {
      if (prompt.escReturns) return;
      endProgram(frontEnd, true);
    }
    if (isDriveLetter(prompt.keyCode) && !prompt.lessonPrompt) {
      // Kept with its colon, so that a file name can be put straight after it: B becomes "B:".
      prompt.programDrive = std::string(1, static_cast<char>(prompt.keyCode)) + ":";
      return;
    }
    beep(frontEnd);
  }
}

}  // namespace ks
