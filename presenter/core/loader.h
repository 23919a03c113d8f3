#pragma once
// The lesson line interpreter: reads one frame at a time from the lesson file into one of two
// frame slots, so that the next frame is read while the student works on the one shown.
#include <array>
#include <string>
#include <string_view>

#include "lesson/frame.h"

namespace ks {

// A frame as loaded (its type and lines), with where it came from.
struct FrameSlot : Frame {
  int displayRows = 0;    // 15 for types 1 and 2, 12 for type 3, 24 for type 4
  long frameStart = 0;    // the record just before the header: loading from here reproduces the frame
};

enum ReadPhase : int { HEADER_READ = 1, LINE_READ = 2, OPTION_READ = 3 };

struct Loader {
  std::array<FrameSlot, 2> slots{};
  long recordPointer = 0;   // the lesson record read last
  int loadSlot = 0;         // 1 or 2; both 0: nothing loaded
  int showSlot = 0;
  int firstLoad = 0;        // 1 before the lesson's first load; 2 when that load met the end marker
  bool endReached = false;  // a read-ahead met the end marker
  long lastFrameStart = 0;
  int readPhase = 0;
  bool caseFolding = true;  // off for good once option 4 is set
  std::array<std::string, LESSON_OPTIONS> lessonOptions{};

  // Slot 0 means "no frame": asking for it is a fault of the caller, never a read outside the pair.
  FrameSlot& slot(int n) { return slots.at(static_cast<std::size_t>(n - 1)); }
  const FrameSlot& slot(int n) const { return slots.at(static_cast<std::size_t>(n - 1)); }
  std::string& option(int n) { return lessonOptions[static_cast<std::size_t>(n - 1)]; }
  const std::string& option(int n) const { return lessonOptions[static_cast<std::size_t>(n - 1)]; }
};

struct Presenter;

// Loads the frame that follows recordPointer into loadSlot; on return recordPointer is at the
// frame's last record, or endReached / firstLoad 2 tell that the end marker came instead.
void loadFrame(Presenter& p);

}  // namespace ks
