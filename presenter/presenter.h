#pragma once
// KSPLAY, the presenter, as the other programs see it: running it on a PC, and running it from a
// given frame (the Author's try). The headers at the top of presenter/ are its public face:
// presenter/frame_view.h draws a frame as the presenter shows it, presenter/judge.h judges an
// answer against a frame, presenter/demo_file.h names the marks of a demo file. Nothing outside
// presenter/ includes its subfolders.
#include <array>
#include <optional>
#include <string>

#include "lesson/lesson_format.h"
#include "platform/pc.h"

namespace ks {

// Runs the presenter on this PC: it ends by throwing ProgramEnd, or ProgramStarted when it
// starts the front end on a PC that records starts.
int runPresenter(Pc& pc);

// A start in the middle of a lesson: the lesson the hand-over file names, shown from the frame
// whose header is headerRecord.
struct TryStart {
  long headerRecord = 1;
  // The lesson the summary and the messages name (the presenter runs the try's own file);
  // empty: the file's own name.
  std::string lessonName;
  // The option block stands before the first frame, where a start from a later frame does not
  // read: the options as the block gives them, by number from 1 (none: not given), kept as the
  // loader keeps them, padded to the record with the lesson's padding character.
  std::array<std::optional<std::string>, LESSON_OPTIONS> options{};
  char padding = ' ';
};

// Starts the presenter as from the hand-over file, then runs the frame cycle from the start's
// frame. A system error the presenter does not handle itself goes to its general error
// handler; it ends as runPresenter does.
void runPresenterFrom(Pc& pc, const TryStart& start);

}  // namespace ks
