#pragma once
// The presenter's main loop: one frame after another from start-up to the end of the lesson.
namespace ks {

struct FrameCycle {
  int shownType = 0;  // the frameType of the frame on the screen
};

struct Presenter;

// Never returns: the lesson ends by starting the front end (or a fatal stop).
[[noreturn]] void frameCycle(Presenter& p);

}  // namespace ks
