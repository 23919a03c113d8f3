#pragma once
namespace ks {

struct Presenter;

// The lesson's end on a course that requires registration: the run's counters added to the
// student's record in the course's record file.
void updateStudentRecord(Presenter& p);

}  // namespace ks
