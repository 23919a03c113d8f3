#include <chrono>
#include <cmath>
#include <limits>

#include "platform/dos/number_format.h"
#include "platform/ascii_case.h"
#include "platform/error.h"
#include "presenter/core/presenter.h"
#include "presenter/graphics/graphics.h"

namespace ks {
namespace {

constexpr int PROMPT_COLUMN = 5;
constexpr long SECONDS_A_DAY = 24L * 3600;

// The clock read as the PC's "hh:mm:ss", in whole seconds since midnight.
long clockSeconds(Clock& clock) {
  const std::string t = clock.timeText();
  return std::stol(t.substr(0, 2)) * 3600 + std::stol(t.substr(3, 2)) * 60 + std::stol(t.substr(6, 2));
}

// A number too large to be a time waits for the student or midnight.
long waitSeconds(std::string_view argument) {
  double value = 0;
  try {
    value = std::nearbyint(numberValue(argument));
  } catch (const SystemError&) {
    return SECONDS_A_DAY;
  }
  return static_cast<long>(std::clamp(value, double(-SECONDS_A_DAY), double(SECONDS_A_DAY)));
}

bool isKey(const std::string& key, char lower) { return key.size() == 1 && asciiLower(key[0]) == lower; }

// Paused: Space goes on without waiting the rest, R repeats, S skips, anything else beeps.
WaitOutcome pause(Presenter& p) {
  for (;;) {
    const std::string key = p.pc.keyboard.waitKey();
    if (key == " ") return WaitOutcome::GoOn;
    if (isKey(key, 'r')) return WaitOutcome::Repeat;
    if (isKey(key, 's')) return WaitOutcome::Skip;
    p.pc.speaker.beep();
  }
}

}  // namespace

WaitOutcome timedWait(Presenter& p, std::string_view seconds) {
  Console& console = p.pc.console;
  console.locate(24, PROMPT_COLUMN);
  console.print("Press Spacebar to Stop/Start ;", LineEnd::Stay);
  console.locate(25, PROMPT_COLUMN);
  console.print("Press [R] To Repeat; [S] To Skip", LineEnd::Stay);
  Clock& clock = p.pc.clock;
  const long start = clockSeconds(clock);
  const long end = start + waitSeconds(seconds);
  for (;;) {
    // Sleeps in the keyboard until a key comes or the clock's second turns over.
    const auto intoSecond = clock.timeOfDay() % std::chrono::seconds(1);
    const std::optional<std::string> key = p.pc.keyboard.wait(std::chrono::seconds(1) - intoSecond);
    if (key) {
      if (isKey(*key, 'r')) return WaitOutcome::Repeat;
      if (isKey(*key, 's')) return WaitOutcome::Skip;
      if (*key != " ") p.pc.speaker.beep();
      return pause(p);
    }
    const long now = clockSeconds(clock);
    if (now > end || now < start) return WaitOutcome::GoOn;
  }
}

}  // namespace ks
