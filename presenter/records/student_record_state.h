#pragma once
// The course's student record file as the presenter holds it: file 3 while the student's record
// is read and written, and the totals read from it before the lesson's counts are added.
#include <memory>
#include <string>

#include "platform/dos/dos.h"
#include "presenter/records/record_totals.h"

namespace ks {

struct StudentRecordState {
  std::unique_ptr<RandomFile> recordFile;  // file 3; empty while closed
  CounterTotals previousTotals{};
  bool recordGivenUp = false;  // Esc at the "Registration" prompt: nothing is read or recorded
};

struct Presenter;

// lessonDrive + recordFileName: the record file is always looked for beside the lesson.
std::string recordFilePath(const Presenter& p);
void closeRecordFile(Presenter& p);

}  // namespace ks
