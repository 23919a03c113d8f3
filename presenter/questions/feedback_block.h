#pragma once
// A feedback block: eight frame lines after the block base, carried out in the order finish,
// branch, Advanced, music, highlights, then the three lines of text and the answer moved below.
#include <string>
#include <string_view>

#include "lesson/lesson_format.h"
#include "presenter/frame_view.h"

namespace ks {

struct Presenter;

// Runs the block at the question state's blockBase.
void runFeedbackBlock(Presenter& p);

// The music line: a beep mark ("x", "X" or "-") beeps even with music off; a line starting with
// a character from "A" to "z" is played while music is on; a tune that will not play shows the
// music alert and the block goes on.
void runMusicLine(Presenter& p, const std::string& line);
// The highlight list: frame lines shown again in the colours of their codes, and the colours the
// answer is shown in.
void runHighlightList(Presenter& p, std::string_view list);

}  // namespace ks
