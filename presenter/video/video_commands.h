#pragma once
// Video command files (NAME.KSV): the player model, then up to three commands that search to a
// frame (S), play to a frame (P) or choose the sound (A), sent to the player as one video
// command string; while a segment plays, the student may pause, repeat or skip it.
#include <string>

#include "presenter/graphics/control_file.h"

namespace ks {

struct Presenter;

constexpr int MAX_VIDEO_COMMANDS = 3;
constexpr int FRAME_NUMBER_WIDTH = 5;

// The argument of S or P made exactly five characters: its last five, or "0"s put in front.
std::string frameNumber(std::string_view argument);

// Runs the commands of a video command file (already read and closed).
void runVideoCommands(Presenter& p, const ControlCommandList& list);

// The rows 21 and 22 under a playing segment: Space stops and starts it, R repeats, S skips,
// until the player reports the end of the segment.
void runPlaybackControl(Presenter& p);

}  // namespace ks
