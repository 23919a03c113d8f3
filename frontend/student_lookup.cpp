// Finding the student in the course's record file: record 1 holds the number of students, the
// records after it one student each, the student's number in the first eight bytes.

#include "frontend/front_end.h"
#include "frontend/registration.h"
#include "screens/screen_writing.h"
#include "platform/error.h"
#include "shared/student_record.h"

namespace ks {
namespace {

LookupResult searchRecords(const Dos& dos, Registration& registration) {
  const auto file = dos.openRandomExisting(registration.recordFileName, STUDENT_RECORD_LENGTH);
  const long found = findStudentRecord(*file, registration.studentNumber);
  if (found == 0) return LookupResult::NotRegistered;
  registration.studentRecordNumber = static_cast<int>(found);
  return LookupResult::Found;
}

}  // namespace

void lookUpStudent(FrontEnd& frontEnd) {
  Registration& registration = frontEnd.registration;
  try {
    registration.lookupResult = searchRecords(frontEnd.pc.dos, registration);
  } catch (const SystemError&) {
    const int column = frontEnd.settings.messageColumn;
    writeAt(frontEnd, 10, column, "Error while trying to read the");
    writeAt(frontEnd, 11, column, "student record..Cannot continue");
    registration.lookupResult = LookupResult::Unreadable;
  }
}

}  // namespace ks
