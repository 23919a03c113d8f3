#pragma once
// Redirecting the lesson: the commands typed into the answer line ("goto" a label, "quit"),
// the branch targets of the lesson, and the special targets "return", "end", "demo", "cycle".
namespace ks {

struct Presenter;

// Gets the answer of a question frame and acts on a typed command. On return either a command
// was handled (branchState, askAgain or quitRequested set, or pageKey from the editor) or
// entryText and lowerEntry hold an answer for judging.
void readAnswerLine(Presenter& p);
// Follows targetLabel: a jump, a return, the end of the lesson or the demo control; a target
// that is not found is said on row 25 (except while an older page is on the screen).
void findTarget(Presenter& p);
// The lesson starts again from its first record.
void restartLesson(Presenter& p);
// After every text frame: its line 25, when set, names where the lesson goes next.
void textFrameBranch(Presenter& p);

}  // namespace ks
