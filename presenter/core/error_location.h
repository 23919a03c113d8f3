#pragma once
// The location number the error screen shows beside the error code: the routine of the presenter
// in which the error arose, so that a student's report of the screen says where it happened.
#include "shared/location_mark.h"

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
  Chain = 280,
  VideoDisc = 285,
  LeaveLesson = 290,
  ReturnToFrontEnd = 300,
};

}  // namespace ks
