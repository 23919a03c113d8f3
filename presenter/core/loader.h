#pragma once
// The lesson line interpreter: reads one frame at a time from the lesson file into one of two
// frame slots, so that the next frame is read while the student works on the one shown.
#include <array>
#include <string>
#include <string_view>

namespace ks {

constexpr int FRAME_LINES = 150;
constexpr int LESSON_OPTIONS = 10;

enum FrameType : int { QUESTION_FRAME = 1, TRUE_FALSE_FRAME = 2, MATCHING_FRAME = 3, TEXT_FRAME = 4 };

struct FrameSlot {
  int frameType = 0;
  int displayRows = 0;    // 15 for types 1 and 2, 12 for type 3, 24 for type 4
  long frameStart = 0;    // the record just before the header: loading from here reproduces the frame
  std::array<std::string, FRAME_LINES> frameLines{};

  std::string& line(int n) { return frameLines[static_cast<std::size_t>(n - 1)]; }
  const std::string& line(int n) const { return frameLines[static_cast<std::size_t>(n - 1)]; }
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

// A line or option is set when it is not empty and does not start with a blank.
constexpr bool isSet(std::string_view text) { return !text.empty() && text.front() != ' '; }

struct Presenter;

// Loads the frame that follows recordPointer into loadSlot; on return recordPointer is at the
// frame's last record, or endReached / firstLoad 2 tell that the end marker came instead.
void loadFrame(Presenter& p);

}  // namespace ks
