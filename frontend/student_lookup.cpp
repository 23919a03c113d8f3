// Finding the student in the course's record file: record 1 holds the number of students, the
// records after it one student each, the student's number in the first eight bytes.
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "frontend/front_end.h"
#include "frontend/registration.h"
#include "screens/screen_writing.h"
#include "platform/dos/mbf.h"
#include "platform/error.h"
#include "shared/student_record.h"

namespace ks {
namespace {

double numberAtStart(std::span<const std::uint8_t> record) { return fromMbfDouble(record.first<8>()); }

// The nearest whole number, as a 16-bit integer: a count that cannot be one makes the file
// unreadable.
int recordCountNumber(double value) {
  const double nearest = std::nearbyint(value);
  if (!(nearest >= std::numeric_limits<std::int16_t>::min() && nearest <= std::numeric_limits<std::int16_t>::max()))
    throw SystemError(ERR_OVERFLOW, "student count");
  return static_cast<int>(nearest);
}

LookupResult searchRecords(const Dos& dos, Registration& registration) {
  const auto file = dos.openRandomExisting(registration.recordFileName, STUDENT_RECORD_LENGTH);
  const int lastRecord = recordCountNumber(numberAtStart(file->read(1)) + 1);
  // A count larger than the file stops at its end: a record that is not there holds no student.
  const long records = file->recordCount();
  for (int r = 2; r <= lastRecord && r <= records; ++r) {
    if (numberAtStart(file->read(r)) == registration.studentNumber) {
      registration.studentRecordNumber = r;
      return LookupResult::Found;
    }
  }
  return LookupResult::NotRegistered;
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
