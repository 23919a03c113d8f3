#pragma once
// The lesson chooser: the lessons of the lesson drive on a three-column list, a pointer the
// student moves with the arrow keys, the confirmation screen and the prompt for another drive.
#include <string>
#include <vector>

#include "screens/pointer_list.h"

namespace ks {

struct FrontEnd;

constexpr int MAX_LESSONS = 30;
constexpr std::size_t LESSON_NAME_LENGTH = 8;

struct LessonChooser {
  // "B:NAME    .CBT": the drive, a colon and the 12 characters of the listing form. The blanks
  // that fill the name are not part of it: it still names B:NAME.CBT.
  std::vector<std::string> lessonEntries;
  int entryCount = 0;
  int pointerIndex = 1;          // the entry under the pointer, from 1
  std::string lessonName;        // characters 3 to 10 of the chosen entry, blank-filled
};

// From Enter on the presenter title screen: returns with backOut set when the student gave up,
// or clear once a lesson was confirmed and its registration accepted.
void chooseLesson(FrontEnd& frontEnd);
// Fills lessonEntries from the lesson drive, behind the waiting message.
void scanLessons(FrontEnd& frontEnd);
// What the student's key on the list or the confirmation screen leads to: another scan (a new
// diskette or drive), or the end of the chooser with backOut telling which end.
enum class ChooserStep { ScanAgain, Done };
// The list with its instructions and the pointer, or the news that there are no lessons.
ChooserStep showLessonList(FrontEnd& frontEnd);
// "You have chosen ...": Enter hands the lesson to the registration check.
ChooserStep confirmLesson(FrontEnd& frontEnd);
// Esc on the list or the confirmation screen: the screen cleared, then lessonDrivePrompt.
ChooserStep askForAnotherDrive(FrontEnd& frontEnd);
// Another diskette or another drive: Enter, a letter A to Z (the new lessonDriveLetter), or Esc
// (backOut set).
void lessonDrivePrompt(FrontEnd& frontEnd);

}  // namespace ks
