/*
 * Asks the student to confirm the lesson under the pointer and turns the key into the chooser's
 * next step. Enter passes the whole entry to the registration check and ends the chooser, and F9
 * ends it with backOut set. Esc goes to the drive prompt, whose answer decides between a new scan
 * and the end.
 */
#include <string>

#include "frontend/front_end.h"
#include "screens/keys.h"
#include "frontend/lesson_chooser.h"
#include "frontend/registration.h"
#include "screens/screen_writing.h"

namespace ks {

ChooserStep confirmLesson(FrontEnd& frontEnd) {
  LessonChooser& chooser = frontEnd.chooser;
  PromptContext& prompt = frontEnd.prompt;
  const int column = frontEnd.settings.messageColumn;
  const int foreground = frontEnd.settings.foregroundColour;
  const int bright = frontEnd.brightForeground;
  // pointerIndex counts from 1 and must not pass the last entry; index 1 reads element 0.
  const std::string entry = chooser.lessonEntries[static_cast<std::size_t>(chooser.pointerIndex - 1)];
  // Skips the drive and colon: "B:NAME    .CBT" gives "NAME    ", blanks included.
  chooser.lessonName = entry.substr(2, LESSON_NAME_LENGTH);
  clearScreen(frontEnd);
  frontEnd.pc.console.showCursor(false);
  writeAt(frontEnd, 8, column + 3, "You have chosen ");
  writeIn(frontEnd, bright, chooser.lessonName);
  frontEnd.pc.console.locate(11, column);
  writeIn(frontEnd, foreground, "Press ");
  writeIn(frontEnd, bright, ENTER_GLYPH);
  writeIn(frontEnd, foreground, " to take this lesson.");
  writeAt(frontEnd, 13, column, "Press ");
  writeIn(frontEnd, bright, "Esc");
  writeIn(frontEnd, foreground, " to choose another lesson.");
  prompt.fkeyLabels[8] = "Quit";
  functionKeyLine(frontEnd, LabelSpacing::One);
  for (;;) {
    readKey(frontEnd);
    if (prompt.keyCode == key::ENTER) {
      checkRegistration(frontEnd, entry);
      return ChooserStep::Done;
    }
    if (prompt.fkey == 9) {
      prompt.backOut = true;
      return ChooserStep::Done;
    }
    if (prompt.keyCode == key::ESC) return askForAnotherDrive(frontEnd);
    beep(frontEnd);
  }
}

}  // namespace ks
