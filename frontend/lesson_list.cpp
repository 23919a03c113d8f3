/*
 * Draws the lessons that scanLessons left in the chooser, lets the student move the pointer, and
 * turns the closing key into the chooser's next step. Without entries the drive prompt comes up at
 * once. Otherwise Enter leads to the confirmation, Esc to the prompt for another drive, and F9 out
 * of the chooser. ScanAgain makes chooseLesson scan and call the list again.
 */
#include <string>
#include <vector>

#include "frontend/front_end.h"
#include "screens/keys.h"
#include "frontend/lesson_chooser.h"
#include "screens/screen_writing.h"

namespace ks {
namespace {

// Keeps to rows 4 and 5, because lessonDrivePrompt writes on the same screen from row 8 down.
void showNoLessons(FrontEnd& frontEnd) {
  const int column = frontEnd.settings.messageColumn + 2;
  writeAt(frontEnd, 4, column, "Sorry...No lessons are available");
  writeAt(frontEnd, 5, column, "in the " + frontEnd.prompt.lessonDriveLetter + " drive.");
}

void showInstructions(FrontEnd& frontEnd) {
  const int column = frontEnd.settings.messageColumn;
  const int foreground = frontEnd.settings.foregroundColour;
  const int bright = frontEnd.brightForeground;
  writeAt(frontEnd, 2, column, "To choose a lesson, use the arrows");
  setColours(frontEnd, bright);
  writeAt(frontEnd, 3, column,
          std::string(10, ' ') + ARROW_UP + "   " + ARROW_DOWN + "   " + ARROW_RIGHT + "   " + ARROW_LEFT);
  setColours(frontEnd, foreground);
  writeAt(frontEnd, 4, column, "on your keyboard to move the");
  writeAt(frontEnd, 5, column, "pointer (");
  writeIn(frontEnd, bright, std::string(1, POINTER));
  writeIn(frontEnd, foreground, ") to the lesson you want.");
  writeAt(frontEnd, 6, column, "Then press  ");
  writeIn(frontEnd, bright, ENTER_GLYPH);
  writeIn(frontEnd, foreground, ".");
  writeAt(frontEnd, 8, column, "To look for a lesson on a different");
  writeAt(frontEnd, 9, column, "diskette, press the ");
  writeIn(frontEnd, bright, "Esc");
  writeIn(frontEnd, foreground, " key.");
  setColours(frontEnd, bright);
  writeAt(frontEnd, 11, column, "These lessons are on drive " + frontEnd.prompt.lessonDriveLetter + ":");
  setColours(frontEnd, foreground);
}

void showEntries(FrontEnd& frontEnd) {
  const LessonChooser& chooser = frontEnd.chooser;
  std::vector<std::string> names;
  // Drive and extension are dropped but the filling blanks stay: "B:NAME    .CBT" is listed as
  // "NAME    ", eight characters wide like the others.
  for (int e = 1; e <= chooser.entryCount; ++e)
    names.push_back(chooser.lessonEntries[static_cast<std::size_t>(e - 1)].substr(2, LESSON_NAME_LENGTH));
  showListNames(frontEnd, names);
}

}  // namespace

ChooserStep showLessonList(FrontEnd& frontEnd) {
  LessonChooser& chooser = frontEnd.chooser;
  PromptContext& prompt = frontEnd.prompt;
  clearScreen(frontEnd);
  setColours(frontEnd, frontEnd.settings.foregroundColour, frontEnd.settings.backgroundColour);
  // Settled before the pointer is placed, since an empty list has no entry 1 for it to stand on.
  if (chooser.entryCount == 0) {
    showNoLessons(frontEnd);
    lessonDrivePrompt(frontEnd);
    return prompt.backOut ? ChooserStep::Done : ChooserStep::ScanAgain;
  }
  showInstructions(frontEnd);
  showEntries(frontEnd);
  // Back to the first entry on every showing: after a new scan the list may be shorter, and the
  // old index could lie past its end.
  chooser.pointerIndex = 1;
  movePointer(frontEnd, chooser.pointerIndex, chooser.entryCount);
  // movePointer leaves the key that ended it in keyCode, so it is tested before anything else
  // reads a key.
  if (prompt.keyCode == key::ENTER) return confirmLesson(frontEnd);
  if (prompt.keyCode == key::ESC) return askForAnotherDrive(frontEnd);
  prompt.backOut = true;  // F9
  return ChooserStep::Done;
}

}  // namespace ks
