#pragma once
namespace ks {

struct Presenter;

// Everything from the program's start to the frame cycle: the hand-over record, the display,
// the lesson and its index, the lesson file open for random access.
void startUp(Presenter& p);

// The hand-over record and the video-disc table, read under the program-files handler (and the
// display set up from them).
void readProgramFiles(Presenter& p);
// The adapter, width, cursor, centring and colours that the hand-over record names.
void setUpDisplay(Presenter& p);
// A lesson more than 41 bytes wide is shown at 80 columns, also on the colour display.
void widenForLesson(Presenter& p);
// The lesson file, then its index, must exist; the prompts help the student find them.
void checkLessonFile(Presenter& p);
// Finishes a replacement of the lesson and its index that was stopped half way (Dos::finishPair).
void finishLessonReplacement(Presenter& p);
void checkIndexFile(Presenter& p);

}  // namespace ks
