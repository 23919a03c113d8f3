#include "presenter/core/presenter.h"
#include "presenter/core/start_up.h"
#include "presenter/records/return_to_front_end.h"

namespace ks {
namespace {

// Only a look: the file is not read, whatever its size.
void requireFile(const Presenter& p, const std::string& dosName) {
  if (!p.pc.dos.exists(dosName)) throw SystemError(ERR_FILE_NOT_FOUND, dosName);
}

// The lesson-check and index-check handlers: the prompt may change lessonDrive, so the name is
// built again for every try. Esc goes back to the front end.
void checkFileUnder(Presenter& p, ErrorHandler handler, Location location, const std::string LessonNames::*fileName) {
  LocationMark here(p.errors.location, location);
  for (;;) {
    try {
      HandlerInForce check(p.errors, handler);
      requireFile(p, p.names.lessonDrive + p.names.*fileName);
      return;
    } catch (const SystemError& error) {
      if (!handlerTreats(handler, error.code())) throw;
    }
    fileNotFoundPrompt(p);
    if (p.keys.keyCode == key::ESC) returnToFrontEnd(p);
  }
}

}  // namespace

void buildLessonNames(Presenter& p) {
  const std::string& path = p.handover.lessonPath;
  LessonNames& names = p.names;
  names.lessonDrive = path.substr(0, 2);
  names.lessonFileName = path.size() > 2 ? path.substr(2) : std::string();
  // The drive and the four-character extension dropped; the blanks padding the name stay.
  const std::size_t baseLength = path.size() > 6 ? path.size() - 6 : 0;
  names.lessonBaseName = path.size() > 2 ? path.substr(2, baseLength) : std::string();
}

void checkLessonFile(Presenter& p) {
  checkFileUnder(p, ErrorHandler::LessonCheck, Location::LessonCheck, &LessonNames::lessonFileName);
}

void finishLessonReplacement(Presenter& p) {
  // A lesson and index that a preparation stopped between its renames left are made a pair
  // again; where that cannot be done (a diskette that cannot be written), the index check and
  // the index's reading meet what is there.
  try {
    p.pc.dos.finishPair(p.names.lessonDrive + p.names.lessonFileName);
  } catch (const SystemError&) {
  }
}

void checkIndexFile(Presenter& p) {
  checkFileUnder(p, ErrorHandler::IndexCheck, Location::IndexCheck, &LessonNames::indexFileName);
}

}  // namespace ks
