#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/program_end.h"
#include "presenter/core/presenter.h"
#include "presenter/core/screen_texts.h"
#include "presenter/records/check_student_record.h"
#include "presenter/records/lesson_summary.h"
#include "presenter/records/student_record_state.h"
#include "presenter/records/update_student_record.h"
#include "shared/record_file.h"

namespace ks {
namespace {

constexpr int PROMPT_ROW = 20;
constexpr int WAITING_ROW = 20;
constexpr std::string_view WAITING_TEXT = "Waiting for the student records...";

constexpr std::array<std::string_view, 2> MISMATCH_LINES = {
    "Student number does not match",
    "to the file number..",
};

// The record the hand-over names is not this student's: nothing is written, and the front end
// is not started, since another student's totals are at stake.
[[noreturn]] void studentNumberMismatch(Presenter& p) {
  const int column = p.handover.messageColumn;
  p.pc.console.clearScreen();
  int row = 1;
  for (std::string_view line : MISMATCH_LINES) writeAt(p, row++, column, line);
  for (std::string_view line : ERROR_SCREEN_CLOSING_LINES) writeAt(p, row++, column, line);
  p.pc.console.locate(PROMPT_ROW, column);
  pressEnterToContinue(p);
  clearRunState(p);
  throw ProgramEnd{1};
}

// Where the student's record is in the file as it is now. Usually where the hand-over says; but an
// instructor who removed another student while this one was in the lesson may have moved this
// student's record into the removed one's place (the record the hand-over names then holds
// another student, or lies past the count), and the lesson is counted where the student is now.
// 0 when the student is no longer registered at all. Called under the count's lock, so nobody
// moves a student meanwhile.
long studentsRecord(Presenter& p, RandomFile& file) {
  const long handedOver = p.handover.studentRecordNumber;
  if (handedOver >= FIRST_STUDENT_RECORD && handedOver <= lastStudentRecord(file) &&
      decodeStudentRecord(file.read(handedOver)).recordStudentNumber == p.handover.studentNumber)
    return handedOver;
  return findStudentRecord(file, p.handover.studentNumber);
}

// The record-write handler: a write-protected diskette asks for the sticker to come off, a
// record another machine keeps locked for a moment to try again, a missing file or drive for
// the program diskette; then the write starts again from opening the file, since the diskette
// in the drive may be another one now.
void recordWriteTrouble(Presenter& p, const SystemError& error) {
  const int column = p.handover.messageColumn;
  if (dynamic_cast<const RecordLocked*>(&error) != nullptr) {
    p.pc.console.clearScreen();
    writeAt(p, 2, column, "Student records are in use.");
    writeAt(p, 4, column, "Wait a moment, then try again.");
  } else if (error.code() == ERR_WRITE_PROTECTED) {
    p.pc.console.clearScreen();
    writeAt(p, 2, column, "Diskette is write-protected.");
    writeAt(p, 4, column, "Remove write-protect sticker.");
  } else {
    programFilesPrompt(p);
  }
  p.pc.console.locate(PROMPT_ROW, p.handover.messageColumn);
  pressEnterToContinue(p);
  // The write is tried again under the summary, which the continue prompt after it belongs to.
  redrawSummary(p);
}

// A lock another machine holds is waited for (up to the file's patience) with a word on the
// leaving screen, which goes again once the wait is over.
class WaitingWord {
 public:
  explicit WaitingWord(Presenter& p) : p_(p) {}
  ~WaitingWord() {
    if (shown_) writeAt(p_, WAITING_ROW, p_.summary.exitColumn, std::string(WAITING_TEXT.size(), ' '), LineEnd::Stay);
  }
  WaitingWord(const WaitingWord&) = delete;
  WaitingWord& operator=(const WaitingWord&) = delete;
  std::function<void()> callback() {
    return [this] {
      writeAt(p_, WAITING_ROW, p_.summary.exitColumn, WAITING_TEXT, LineEnd::Stay);
      shown_ = true;
    };
  }

 private:
  Presenter& p_;
  bool shown_ = false;
};

enum class Recorded { Done, NotTheStudents };

// The run's counts added to the student's record as the file holds it at this moment: read,
// added to and written back under the record's lock, so that a lesson finished by the same
// student on another machine at the same time is counted too. The count's record is held
// shared meanwhile: the instructor's programs change it, and move students, only under its
// lock. Only the student's own 72 bytes are written, in place, and they are on the disk before
// the lock goes and the lesson's exit goes on.
Recorded recordTheRun(Presenter& p) {
  StudentRecordState& record = p.studentRecord;
  for (;;) {
    try {
      HandlerInForce guard(p.errors, ErrorHandler::WriteProtect);
      if (!record.recordFile) record.recordFile = p.pc.dos.openRandomExisting(recordFilePath(p), STUDENT_RECORD_LENGTH);
      RandomFile& file = *record.recordFile;
      WaitingWord waiting(p);
      const RecordLock count = file.lock(1, LockKind::Shared, 1, waiting.callback());
      // The instructor put a new file in this one's place while the lock was waited for.
      if (!file.stillNamed()) {
        closeRecordFile(p);
        continue;
      }
      const long number = studentsRecord(p, file);
      if (number == 0) return Recorded::NotTheStudents;
      const RecordLock own = file.lock(number, LockKind::Exclusive, 1, waiting.callback());
      const StudentRecord asRead = decodeStudentRecord(file.read(number));
      const StudentRecord updated = updatedStudentRecord(p.handover.studentNumber, asRead, asRead.counterTotals,
                                                         p.stats.counters, p.pc.clock.dateText());
      // On the disk, or the record as it was: a flush that fails does not leave the lesson
      // counted for a new try to count again.
      const RecordWrite write{number, encodeStudentRecord(updated)};
      writeRecords(file, std::span(&write, 1));
      record.previousTotals = asRead.counterTotals;
      p.handover.studentRecordNumber = static_cast<int>(number);
      return Recorded::Done;
    } catch (const SystemError& error) {
      if (!handlerTreats(ErrorHandler::WriteProtect, error.code())) throw;
      closeRecordFile(p);
      recordWriteTrouble(p, error);
    }
  }
}

}  // namespace

void updateStudentRecord(Presenter& p) {
  closeRecordFile(p);
  checkStudentRecord(p);
  StudentRecordState& record = p.studentRecord;
  if (record.recordGivenUp) return;
  p.stats.counters[LESSONS_FINISHED] = 1;
  const Recorded recorded = recordTheRun(p);
  closeRecordFile(p);
  if (recorded == Recorded::NotTheStudents) studentNumberMismatch(p);
}

}  // namespace ks
