#include "frontend/front_end.h"
#include "frontend/lesson_chooser.h"
#include "screens/prompts.h"

namespace ks {

void chooseLesson(FrontEnd& frontEnd) {
  LocationMark mark(frontEnd.location, MenuLocation::LessonChooser);
  PromptContext& prompt = frontEnd.prompt;
  if (prompt.driveCount == 1) {
    // The one drive holds the program diskette until the student puts the course in.
    prompt.lessonDriveLetter.assign(1, 'A');
    diskSwapPrompt(frontEnd, "Kestrune", "Course");
  }
  prompt.backOut = false;
  do {
    scanLessons(frontEnd);
  } while (showLessonList(frontEnd) == ChooserStep::ScanAgain);
}

}  // namespace ks
