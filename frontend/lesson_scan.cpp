// Finding the lessons of the lesson drive. The drive's folder is read directly rather than
// through a listing printed on the screen and read back: the table comes out the same, the
// first MAX_LESSONS lesson files in the order the listing gives them, which is name order, the
// same on every scan of the same diskette.
#include <string>
#include <vector>

#include "frontend/front_end.h"
#include "frontend/lesson_chooser.h"
#include "screens/screen_writing.h"
#include "platform/error.h"
#include "shared/try_lesson.h"

namespace ks {
namespace {

// Any trouble with the listing (no lesson file, no diskette, a drive not ready) means no lessons.
// The lesson of an Author's try is none of the course's.
std::vector<std::string> lessonFiles(const Dos& dos, const std::string& driveLetter) {
  try {
    return dos.list(driveLetter + ":*.CBT");
  } catch (const SystemError&) {
    return {};
  }
}

}  // namespace

void scanLessons(FrontEnd& frontEnd) {
  LessonChooser& chooser = frontEnd.chooser;
  const DisplaySettings& settings = frontEnd.settings;
  const std::string& driveLetter = frontEnd.prompt.lessonDriveLetter;
  chooser.lessonEntries.clear();
  chooser.entryCount = 0;
  clearScreen(frontEnd);
  frontEnd.pc.console.showCursor(false);
  writeAt(frontEnd, 12, settings.messageColumn, "Please wait while I find out which");
  writeAt(frontEnd, 13, settings.messageColumn, "lessons are available for you...");
  for (const std::string& file : lessonFiles(frontEnd.pc.dos, driveLetter)) {
    if (chooser.entryCount == MAX_LESSONS) break;
    const DosName name = parseDosName(file);
    if (name.name == TRY_LESSON) continue;
    chooser.lessonEntries.push_back(driveLetter + ":" + name.listingForm());
    ++chooser.entryCount;
  }
  setColours(frontEnd, settings.foregroundColour, settings.backgroundColour);
}

}  // namespace ks
