#pragma once
// Recording a demo without an instructor: the presenter runs on a headless PC, a script of the
// instructor's keys is typed into it with the thinking time of each input on the virtual clock,
// and the demo file the presenter writes is what comes out. The recording is then played back
// once, so that a script that leaves the lesson stuck is found before anyone watches it.
//
// The script, one input a line: the seconds the instructor thinks before it, one blank, and the
// keys (plain text, named keys in braces: {Enter} {Esc} {Left} ...). Blank lines and lines
// starting with # are skipped. It has to take the lesson to the demo control itself: goto demo
// in an answer line, P, the drive letter; and to finish there: goto demo, then N or L.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ks::demo {

// A script or run that does not give a demo; what() says why.
struct DemoRecordingError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ScriptedInput {
  int seconds = 0;
  std::string keys;  // key-script text
  int line = 0;      // in the script, for messages
};

// Raises DemoRecordingError for a line without its seconds or with keys the script cannot name.
std::vector<ScriptedInput> parseDemoScript(std::string_view script);

struct RecordedDemo {
  std::string bytes;       // the demo file as the presenter wrote it
  int entries = 0;         // its lines
  bool loops = false;      // the last entry starts the lesson and the demo again
};

// Runs the lesson (NAME.CBT with its NAME.NDX beside it) on the script. Raises
// DemoRecordingError when the script runs out before the demo is finished, when no demo file
// was made, or when the recording does not play back.
RecordedDemo recordDemo(const std::filesystem::path& lesson, const std::vector<ScriptedInput>& script);

}  // namespace ks::demo
