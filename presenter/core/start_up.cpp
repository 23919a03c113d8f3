#include "presenter/core/start_up.h"

#include <algorithm>

#include "presenter/chain/chain_state.h"
#include "presenter/core/presenter.h"
#include "presenter/records/check_student_record.h"

namespace ks {
namespace {

constexpr int FUNCTION_KEYS = 10;
constexpr int WIDEST_40_COLUMN_LESSON = 41;

}  // namespace

void startUp(Presenter& p) {
  LocationMark here(p.errors.location, Location::StartUp);
  Console& console = p.pc.console;
  // Every program variable starts cleared: the Presenter is new.
  console.showCursor(false);
  p.status.pendingMusic.clear();
  console.setKeyLine(false);
  for (int key = 1; key <= FUNCTION_KEYS; ++key) console.setKeyText(key, "");
  p.loader.caseFolding = true;

  readProgramFiles(p);

  // generalErrorHandler is in force again from here.
  closeLessonFile(p);
  buildLessonNames(p);
  p.names.fileKindWord = "Lesson";
  // On one drive the program diskette is still in it: the student swaps it for the course one.
  if (p.handover.driveCount == 1) fileNotFoundPrompt(p);
  checkLessonFile(p);
  finishLessonReplacement(p);

  p.names.indexFileName = p.names.lessonBaseName + ".ndx";
  p.names.fileKindWord = "Index";
  checkIndexFile(p);

  if (p.handover.registrationRequired == 1) checkStudentRecord(p);

  readIndex(p);
  openLessonFile(p);
  if (p.recordLength() > WIDEST_40_COLUMN_LESSON) widenForLesson(p);
  // A lesson wider than the screen is cut at its right edge: a row blanked past it would wrap
  // onto the next rows and scroll the frame off the top.
  const int columnsFromMargin = p.pc.console.width() - p.screen.textMargin + 1;
  p.screen.blankLine = blanks(std::min(p.recordLength() - 1, columnsFromMargin));

  resumeFromChain(p);
  p.loader.firstLoad = 1;
}

}  // namespace ks
