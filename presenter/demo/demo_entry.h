#pragma once
// One line of a demo file: the keys of an input, the time mark and the seconds it took.
#include <string>
#include <string_view>

namespace ks {

struct DemoEntry {
  std::string keys;  // the text before the first time mark (the whole line without one)
  int delay = 0;     // seconds to wait before the first key
};

// Splits a line as playback reads it: no mark, or nothing after it, gives the default of 2
// seconds; otherwise the number the time text starts with, rounded, with 0 for a time that is
// negative, above 32000 or no number at all.
DemoEntry splitDemoEntry(std::string_view line);
// The line the recorder writes, without its CR LF: keys, the time mark, a blank and the digits.
std::string demoEntryLine(std::string_view keys, long seconds);
// demoDrive:NAME.DMO, NAME being the lesson file's name up to its first ".".
std::string demoFileNameFor(std::string_view demoDrive, std::string_view lessonFileName);

}  // namespace ks
