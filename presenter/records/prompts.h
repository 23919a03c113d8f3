#pragma once
// The prompts the error handlers share: the lesson-files prompt, the program-files prompt, the
// drive-key part common to both, and the continue-with-Enter prompt.
#include <string>

namespace ks {

struct PromptState {
  std::string chosenDrive;  // a letter and ":", when the student pressed a letter key
};

struct Presenter;

// "Press <Enter> to continue." at the cursor; waits for Enter (other keys beep).
void pressEnterToContinue(Presenter& p);
// Asks for the file named by fileKindWord (or, on one drive, for the course diskette). On
// return keyCode is 13, 27 or 0; on 0 lessonDrive has become chosenDrive.
void fileNotFoundPrompt(Presenter& p);
// Asks for the presenter's own program files. On return keyCode is 13, 27 or 0; on 0
// programDrive has become chosenDrive.
void programFilesPrompt(Presenter& p);
// "then press <Enter> ." and, with more than one drive, the letter and Esc lines; waits for one
// of the keys offered.
void driveKeyPrompt(Presenter& p);

}  // namespace ks
