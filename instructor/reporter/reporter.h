#pragma once
// KSREP, the Reporter: the instructor picks a course's record file and sees its students, sorts
// them, looks at one student's totals, registers, removes and resets students, and writes a
// report. Started by the front end's main menu (choice 2); starts A:KSMENU.EXE when done.
#include <string>
#include <vector>

#include "shared/record_file.h"
#include "shared/student_report.h"
#include "screens/screens.h"

namespace ks {

struct Reporter : Screens {
  using Screens::Screens;

  char courseDrive = 'B';
  std::string recordFile;       // d:NAME of the file shown
  RecordFileContents contents;  // as last read whole from the disk
  StudentOrder order = StudentOrder::Record;
  std::vector<std::size_t> shown;  // contents.students in the order shown
  std::size_t selected = 0;        // index into shown
  std::string status;              // the line under the table
};

// The whole program; returns only by starting the front end or ending.
int runReporter(Pc& pc);

// The record files the registration records of the drive's lessons name, each once, by name;
// only those on the drive.
std::vector<std::string> recordFilesOfDrive(const Dos& dos, char drive);

// Reads the record file (retry prompt on failure); false when the instructor gave up.
bool loadRecordFile(Reporter& reporter);
// The students' screen until the instructor leaves it (F10 or Esc).
void studentListScreen(Reporter& reporter);
// One student's 17 totals with their names.
void studentDetailScreen(Reporter& reporter);
// The roster's changes; each rewrites only the records it changes and reads the file again.
void registerScreen(Reporter& reporter);
void removeScreen(Reporter& reporter);
void resetScreen(Reporter& reporter);
// NAME.CSV and NAME.TXT on a drive the instructor names.
void reportScreen(Reporter& reporter);

}  // namespace ks
