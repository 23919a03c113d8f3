#include "presenter/records/check_student_record.h"

namespace ks {

// The registration check is not written yet: a course that requires registration starts as
// one that does not.
void checkStudentRecord(Presenter&) {}

}  // namespace ks
