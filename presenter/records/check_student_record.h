#pragma once
namespace ks {

struct Presenter;

// Start-up's check of the student's record in the course's record file.
void checkStudentRecord(Presenter& p);

}  // namespace ks
