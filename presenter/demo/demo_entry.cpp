/*
 * Converts between a demo file line and its keys and delay, and builds demo file names.
 * splitDemoEntry reads back what demoEntryLine writes, taking everything after the first time mark
 * as the time.
 */
#include "presenter/demo/demo_entry.h"

#include <cmath>

#include "platform/dos/number_format.h"
#include "platform/error.h"
#include "presenter/demo/demo_state.h"

namespace ks {
namespace {

int secondsOf(std::string_view timeText) {
  double value = 0;
  try {
    value = numberValue(timeText);
  } catch (const SystemError&) {
    return 0;  // a number too large for any clock
  }
  // Negating the range test sends NaN to 0 as well, so lround only sees values from 0 to 32000.
  if (!(value >= 0 && value <= DEMO_MAX_SECONDS)) return 0;
  return static_cast<int>(std::lround(value));
}

}  // namespace

DemoEntry splitDemoEntry(std::string_view line) {
  const std::size_t mark = line.find(DEMO_TIME_MARK);
  if (mark == std::string_view::npos) return {std::string(line), DEMO_DEFAULT_SECONDS};
  DemoEntry entry{std::string(line.substr(0, mark)), DEMO_DEFAULT_SECONDS};
  const std::string_view timeText = line.substr(mark + 1);
  if (!timeText.empty()) entry.delay = secondsOf(timeText);
  return entry;
}

std::string demoEntryLine(std::string_view keys, long seconds) {
  std::string line(keys);
  line += DEMO_TIME_MARK;
  line += numberText(static_cast<double>(seconds));
  return line;
}

std::string demoFileNameFor(std::string_view demoDrive, std::string_view lessonFileName) {
  // Without a dot, find returns npos and substr keeps the whole name.
  return std::string(demoDrive) + ":" + std::string(lessonFileName.substr(0, lessonFileName.find('.'))) + ".DMO";
}

}  // namespace ks
