#pragma once
// The location number the fatal error screen shows beside the error code: the routine of the
// front end in which the error escaped, so that a report of the screen says where it happened.
#include <exception>

namespace ks {

enum class Location : int {
  StartUp = 100,
  LoadDisplaySettings = 110,
  SaveDisplaySettings = 120,
  ReconcileDisplays = 130,
  ChooseDisplay = 140,
  ColourSelection = 150,
  OpeningScreen = 200,
  TitleScreen = 210,
  MusicSwitch = 220,
  MainMenu = 300,
  SiblingProgram = 310,
  MemoryCheck = 320,
  GeneralInformation = 330,
  PresenterHelp = 340,
  LessonChooser = 400,
  Registration = 500,
  HandOver = 510,
};

// Marks a routine as the current location for as long as it runs. When an error escapes, the
// mark stays, so the general handler still sees where the error came from.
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
