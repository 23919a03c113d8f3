#pragma once
// The location number the fatal error screen shows beside the error code: the routine of the
// front end in which the error escaped, so that a report of the screen says where it happened.
#include "shared/location_mark.h"

namespace ks {

enum class MenuLocation : int {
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

}  // namespace ks
