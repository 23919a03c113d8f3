#include <string>

#include "frontend/front_end.h"
#include "frontend/keys.h"
#include "frontend/lesson_chooser.h"
#include "frontend/screen_writing.h"

namespace ks {
namespace {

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
  for (int e = 1; e <= chooser.entryCount; ++e) {
    int place = e;
    const ListPlace at = placeOfEntry(place, chooser.entryCount, frontEnd.prompt.keyCode);
    const std::string& entry = chooser.lessonEntries[static_cast<std::size_t>(e - 1)];
    writeAt(frontEnd, at.row, frontEnd.settings.messageColumn + at.offset + 3, entry.substr(2, LESSON_NAME_LENGTH));
  }
}

// Draws the pointer where pointerIndex leads (correcting it) and returns the place.
ListPlace showPointer(FrontEnd& frontEnd) {
  LessonChooser& chooser = frontEnd.chooser;
  const ListPlace at = placeOfEntry(chooser.pointerIndex, chooser.entryCount, frontEnd.prompt.keyCode);
  setColours(frontEnd, frontEnd.brightForeground);
  writeAt(frontEnd, at.row, frontEnd.settings.messageColumn + at.offset + 2, std::string(1, POINTER));
  setColours(frontEnd, frontEnd.settings.foregroundColour);
  return at;
}

bool isArrow(int keyCode) {
  return keyCode == scan::UP || keyCode == scan::DOWN || keyCode == scan::LEFT || keyCode == scan::RIGHT;
}

}  // namespace

ChooserStep showLessonList(FrontEnd& frontEnd) {
  LessonChooser& chooser = frontEnd.chooser;
  PromptContext& prompt = frontEnd.prompt;
  clearScreen(frontEnd);
  setColours(frontEnd, frontEnd.settings.foregroundColour, frontEnd.settings.backgroundColour);
  if (chooser.entryCount == 0) {
    showNoLessons(frontEnd);
    lessonDrivePrompt(frontEnd);
    return prompt.backOut ? ChooserStep::Done : ChooserStep::ScanAgain;
  }
  showInstructions(frontEnd);
  showEntries(frontEnd);
  chooser.pointerIndex = 1;
  for (;;) {
    const ListPlace at = showPointer(frontEnd);
    readKey(frontEnd);
    if (prompt.keyCode == key::ENTER) return confirmLesson(frontEnd);
    if (prompt.keyCode == key::ESC) return askForAnotherDrive(frontEnd);
    if (prompt.fkey == 9) {
      prompt.backOut = true;
      return ChooserStep::Done;
    }
    if (isArrow(prompt.keyCode)) {
      chooser.pointerIndex = pointerMove(chooser.pointerIndex, prompt.keyCode);
      writeAt(frontEnd, at.row, frontEnd.settings.messageColumn + at.offset + 2, " ");
      continue;
    }
    beep(frontEnd);
  }
}

}  // namespace ks
