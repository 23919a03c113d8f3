#pragma once
// The continue prompt that ends every frame, and the one form of branch targets and labels.
#include <string>
#include <string_view>
#include <vector>

#include "presenter/frame_view.h"

namespace ks {

struct ContinuePrompt {
  bool skipContinue = false;  // a target began with "!": the next prompt returns at once
  // The frames whose prompts were skipped since the student last pressed a key (their
  // shownFrameStart), and keysTaken when that run of frames began.
  std::vector<long> passedFrames;
  long keysAtPass = 0;
};

struct Presenter;

// Every blank removed, A-Z folded to a-z, a leading "!" dropped (and remembered in
// skipContinue).
std::string normaliseTarget(Presenter& p, std::string_view target);

// Waits for Enter on row 25 (or, on a text frame, a page key that moves the review) before the
// frame cycle goes on.
void waitToContinue(Presenter& p);

// The column of the prompt on row 25.
int promptColumn(const Presenter& p);

}  // namespace ks
