#pragma once
// The Advanced line of a feedback block: a command for pictures, video or course chaining.
#include <string_view>

#include "presenter/frame_view.h"

namespace ks {

struct Presenter;

// Carries out the command (the line's first 10 characters): the first two say what to do, the
// rest names a file or program without drive and extension. A command it does not know shows
// its alert on row 24 and the block goes on.
void runAdvancedLine(Presenter& p, std::string_view command);

}  // namespace ks
