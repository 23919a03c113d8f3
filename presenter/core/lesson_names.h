#pragma once
// The names of the files the presenter works with, as start-up builds them from the hand-over
// record. The diskette prompts may change the two drive prefixes.
#include <string>

namespace ks {

struct LessonNames {
  std::string programDrive;    // the presenter's own files; empty: the current drive
  std::string lessonDrive;     // "B:" style
  std::string lessonFileName;  // NAME    .EXT, padding kept
  std::string lessonBaseName;  // NAME    , shown in messages as the lesson's name
  std::string indexFileName;   // lessonBaseName + ".ndx"
  std::string fileKindWord;    // "Lesson", "Index" or "Registration", for fileNotFoundPrompt
  std::string recordFileName;  // the student record file, without its drive prefix
};

struct Presenter;

// Splits lessonPath into lessonDrive, lessonFileName and lessonBaseName.
void buildLessonNames(Presenter& p);

}  // namespace ks
