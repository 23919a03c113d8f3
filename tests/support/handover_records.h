#pragma once
// Hand-over records as the front end writes them, for tests and fuzzers that start the presenter.
#include "shared/handover_record.h"

namespace ks::test {

// The hand-over record the front end writes for the monochrome display: 80 columns, messages
// from column 22, the lesson ABC on drive B.
inline HandoverRecord monoHandover() {
  HandoverRecord record;
  record.lessonPath = "B:ABC     .CBT";
  record.recordFileName = "A:STUDENTS";
  record.studentRecordNumber = 1;
  record.foregroundColour = 7;
  record.screenColumns = 80;
  record.driveCount = 2;
  record.musicEnabled = 1;
  record.colourBurst = 1;
  record.horizontalSync = 44;
  record.verticalSync = 28;
  record.messageColumn = 22;
  record.activeDisplay = 1;
  record.displaysInstalled = 3;
  return record;
}

// The same for the colour display: 40 columns, messages from column 3, colour on.
inline HandoverRecord colourHandover() {
  HandoverRecord record = monoHandover();
  record.screenColumns = 40;
  record.colourBurst = 2;
  record.horizontalSync = 41;
  record.verticalSync = 25;
  record.messageColumn = 3;
  record.activeDisplay = 2;
  return record;
}

}  // namespace ks::test
