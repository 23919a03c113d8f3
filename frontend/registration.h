#pragma once
// Registration of a chosen lesson and the hand-over to the presenter: the values the front end
// gathers for the hand-over record, the check of the student against the course's record file,
// and the start of KSPLAY in the front end's place.
#include <string>
#include <string_view>

#include "lesson/lesson_format.h"

namespace ks {

struct FrontEnd;

enum class LookupResult { Found = 0, NotRegistered = 1, Unreadable = 2 };

// Set afresh for every lesson the student confirms, except recordFileName and studentNumber,
// which change only when a record file is found: they travel in the hand-over record as they are.
struct Registration {
  std::string lessonPath;          // the chosen lesson entry
  std::string recordFileName;      // the lesson's drive prefix and the record file's name
  int registrationRequired = 0;    // 1 when the record file exists
  double studentNumber = 0;
  int studentRecordNumber = 0;     // the record holding studentNumber
  LookupResult lookupResult = LookupResult::Found;
};

constexpr std::string_view PRESENTER_PROGRAM = "KSPLAY.EXE";

// For the lesson entry chosen: returns with backOut set when the lesson must not be started
// (its file not found and Esc, the student not registered, the record file unreadable).
void checkRegistration(FrontEnd& frontEnd, const std::string& lessonEntry);
// Looks studentNumber up in recordFileName: sets lookupResult, and studentRecordNumber when found.
void lookUpStudent(FrontEnd& frontEnd);
// Saves the display settings, writes vars2 and starts KSPLAY in the front end's place: the
// front end ends there.
void startPresenter(FrontEnd& frontEnd);

}  // namespace ks
