#include "presenter/core/presenter.h"
#include "presenter/records/check_student_record.h"
#include "presenter/records/lesson_summary.h"
#include "presenter/records/student_record_state.h"

namespace ks {
namespace {

// The record-file handler: while the file cannot be found the "Registration" prompt asks for
// it, and may change lessonDrive. At the lesson's end the summary comes back before each new
// look, so that the student still sees it. False: the student gave up with Esc.
bool findRecordFile(Presenter& p) {
  for (;;) {
    try {
      HandlerInForce check(p.errors, ErrorHandler::RecordFile);
      closeRecordFile(p);
      const std::string path = recordFilePath(p);
      if (!p.pc.dos.exists(path)) throw SystemError(ERR_FILE_NOT_FOUND, path);
      return true;
    } catch (const SystemError& error) {
      if (!handlerTreats(ErrorHandler::RecordFile, error.code())) throw;
    }
    fileNotFoundPrompt(p);
    if (p.keys.keyCode == key::ESC) return false;
    if (p.history.historyTop > 0) redrawSummary(p);
  }
}

}  // namespace

std::string recordFilePath(const Presenter& p) { return p.names.lessonDrive + p.names.recordFileName; }

void closeRecordFile(Presenter& p) { p.studentRecord.recordFile.reset(); }

void checkStudentRecord(Presenter& p) {
  LocationMark here(p.errors.location, Location::StudentRecordCheck);
  StudentRecordState& record = p.studentRecord;
  p.names.fileKindWord = "Registration";
  record.recordGivenUp = !findRecordFile(p);
  if (record.recordGivenUp) return;
  record.recordFile = p.pc.dos.openRandomExisting(recordFilePath(p), STUDENT_RECORD_LENGTH);
  record.previousTotals = decodeStudentRecord(record.recordFile->read(p.handover.studentRecordNumber)).counterTotals;
}

}  // namespace ks
