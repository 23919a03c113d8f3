#include <optional>
#include <string>

#include "frontend/front_end.h"
#include "screens/keys.h"
#include "screens/number_input.h"
#include "screens/prompts.h"
#include "frontend/registration.h"
#include "screens/screen_writing.h"
#include "platform/error.h"

namespace ks {
namespace {


// The lesson's first field, or nothing when the lesson file cannot be opened or read.
std::optional<std::string> firstField(const Dos& dos, const std::string& lessonPath) {
  try {
    // A lesson whose replacement was stopped half way is finished before it is read.
    dos.finishPair(lessonPath);
    FieldReader lesson = dos.openInput(lessonPath);
    return lesson.readString();
  } catch (const SystemError&) {
    return std::nullopt;
  }
}

// The lesson file could not be read: the student may put the right diskette in (true: try
// again) or give up with Esc.
bool retryLessonFile(FrontEnd& frontEnd) {
  PromptContext& prompt = frontEnd.prompt;
  prompt.fileSubject = frontEnd.chooser.lessonName;
  prompt.lessonPrompt = true;
  prompt.escReturns = true;
  fileTroublePrompt(frontEnd);
  prompt.escReturns = false;
  prompt.fileSubject = "Kestrune programs";
  prompt.lessonPrompt = false;
  prompt.backOut = prompt.keyCode == key::ESC;
  return !prompt.backOut;
}

// Opened and closed again only to see that it is there; any trouble counts as no record file.
bool recordFileExists(const Dos& dos, const std::string& name) {
  try {
    return dos.exists(name);
  } catch (const SystemError&) {
    return false;
  }
}

void askForStudentNumber(FrontEnd& frontEnd) {
  const int column = frontEnd.settings.messageColumn;
  clearScreen(frontEnd);
  writeAt(frontEnd, 2, column, "You must be registered to take this");
  writeAt(frontEnd, 3, column, "lesson, so please enter your");
  writeAt(frontEnd, 4, column, "student number:");
  frontEnd.pc.console.locate(4, column + 15);
  frontEnd.registration.studentNumber = inputNumber(frontEnd, " ");
}

void refuseLesson(FrontEnd& frontEnd) {
  const int column = frontEnd.settings.messageColumn;
  if (frontEnd.registration.lookupResult == LookupResult::NotRegistered) {
    writeAt(frontEnd, 12, column, "Sorry... You are not registered for");
    writeAt(frontEnd, 13, column, "this lesson.  See your instructor.");
  }
  frontEnd.prompt.backOut = true;
  frontEnd.pc.console.locate(23, column);
  pressEnterLine(frontEnd);
  waitForEnter(frontEnd);
}

}  // namespace

void checkRegistration(FrontEnd& frontEnd, const std::string& lessonEntry) {
  LocationMark mark(frontEnd.location, MenuLocation::Registration);
  Registration& registration = frontEnd.registration;
  const Dos& dos = frontEnd.pc.dos;
  registration.lessonPath = lessonEntry;
  std::optional<std::string> field;
  while (!(field = firstField(dos, registration.lessonPath))) {
    if (!retryLessonFile(frontEnd)) return;
  }
  frontEnd.prompt.backOut = false;
  registration.registrationRequired = 0;
  if (!field->starts_with(REGISTRATION_MARK)) return;
  const std::string recordFile = registration.lessonPath.substr(0, 2) + field->substr(REGISTRATION_MARK.size(), REGISTRATION_NAME_LENGTH);
  if (!recordFileExists(dos, recordFile)) return;
  registration.registrationRequired = 1;
  registration.recordFileName = recordFile;
  askForStudentNumber(frontEnd);
  lookUpStudent(frontEnd);
  if (registration.lookupResult != LookupResult::Found) refuseLesson(frontEnd);
}

}  // namespace ks
