#pragma once
// A demo file (NAME.DMO) as the presenter records and plays it, for the programs that make one
// (ks-record-demo) and read it: one line an entry, its keys, the time mark, a blank and the
// seconds, CR LF.
#include <string_view>

namespace ks {

// The bytes of a demo file line: keys, the time mark, a blank and the seconds, CR LF.
inline constexpr char DEMO_TIME_MARK = '\x80';
inline constexpr char DEMO_EXTENDED_KEY_MARK = '\x81';
inline constexpr int DEMO_MAX_SECONDS = 32000;
inline constexpr int DEMO_DEFAULT_SECONDS = 2;
// The last entry of a looping demo: on playback it starts the lesson and the demo again.
inline constexpr std::string_view DEMO_LOOP_ENTRY = "goto cycle";
// Playback pauses before each key with a tone nobody hears.
inline constexpr double DEMO_PACE_HZ = 30000;

}  // namespace ks
