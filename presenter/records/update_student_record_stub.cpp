// Stand-in until the student record file is written: the lesson's end records nothing. This file
// goes when the record update lands.
#include "presenter/records/update_student_record.h"

namespace ks {

void updateStudentRecord(Presenter&) {}

}  // namespace ks
