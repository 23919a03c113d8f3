#pragma once
// The location number the error screen shows beside the error code: the routine of the presenter
// in which the error arose, so that a student's report of the screen says where it happened.
#include <exception>

namespace ks {

enum class Location : int {
  None = 0,
  StartUp = 100,
  ProgramFiles = 110,
  DisplaySetUp = 120,
  LessonCheck = 130,
  IndexCheck = 140,
  StudentRecordCheck = 150,
  ReadIndex = 160,
  OpenLesson = 170,
  ChainResume = 180,
  FrameCycle = 200,
  LoadFrame = 210,
  ShowFrame = 220,
  FieldAttributes = 230,
  ContinuePrompt = 240,
  AnswerEditor = 250,
  AnswerLine = 260,
  FindTarget = 270,
  LeaveLesson = 290,
  ReturnToFrontEnd = 300,
};

// Marks a routine as the current location for as long as it runs. When an error escapes, the
// mark stays, so the general handler still sees where the error came from. A handler that
// catches an error and tries again keeps its mark outside the guarded operation, so that a mark
// left behind inside it is replaced on the next try.
class LocationMark {
 public:
  LocationMark(Location& current, Location here)
      : current_(current), saved_(current), exceptions_(std::uncaught_exceptions()) {
    current_ = here;
  }
  ~LocationMark() {
    if (std::uncaught_exceptions() == exceptions_) current_ = saved_;
  }
  LocationMark(const LocationMark&) = delete;
  LocationMark& operator=(const LocationMark&) = delete;

 private:
  Location& current_;
  Location saved_;
  int exceptions_;
};

}  // namespace ks
