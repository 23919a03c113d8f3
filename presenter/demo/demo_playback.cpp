// Playback: while a demo plays, the keys the presenter asks for come from the demo file, one
// entry an input, typed at a human pace after the entry's thinking time. Any key the student
// presses stops the show at the interruption prompt.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "presenter/core/presenter.h"
#include "presenter/core/screen_texts.h"
#include "presenter/demo/demo_clock.h"
#include "presenter/demo/demo_entry.h"
#include "presenter/demo/demo_file.h"
#include "presenter/demo/demo_flow.h"
#include "presenter/demo/presenter_restart.h"

namespace ks {
namespace {

constexpr std::string_view INTERRUPTION_MUSIC = "t120l16o2ECG8";
// Once the file is exhausted every input gets this: the answer line ends the lesson with it.
constexpr std::string_view END_ENTRY = "goto end";
// The pause before each key: the key pace, then one tick more.
constexpr double PACE_TAIL_TICKS = 1;
constexpr long SECONDS_PER_DAY = 24L * 3600;

// Enter goes on with the show; Esc starts the presenter over without it.
void interruptionPrompt(Presenter& p) {
  p.status.pendingMusic = std::string(INTERRUPTION_MUSIC);
  p.status.statusMessage = std::string(PRESS_ENTER_TEXT) + " to continue, Esc to quit";
  alert(p);
  for (;;) {
    const std::string keyText = p.pc.keyboard.waitKey();
    if (keyText.size() == 1 && keyText.front() == key::ENTER) {
      clearStatusRowFull(p);
      return;
    }
    if (keyText.size() == 1 && keyText.front() == key::ESC) throw PresenterRestart{};
    p.pc.speaker.beep();
  }
}

// The entry's thinking time: asleep until it is over, the clock passes midnight, or the student
// presses a key.
void waitForEntryDelay(Presenter& p) {
  DemoState& demo = p.demo;
  using std::chrono::milliseconds;
  for (;;) {
    const long now = demoSecondsNow(p);
    if (now - demo.entryStart >= demo.entryDelay || now < demo.entryStart) return;
    const long wakeAt = std::min(demo.entryStart + demo.entryDelay, SECONDS_PER_DAY);
    const milliseconds left = milliseconds(wakeAt * 1000) - p.pc.clock.timeOfDay();
    if (p.pc.keyboard.wait(std::max(left, milliseconds(1)))) interruptionPrompt(p);
  }
}

void readNextEntry(Presenter& p) {
  DemoState& demo = p.demo;
  std::optional<std::string> line = readDemoLine(p);
  if (line) {
    ++demo.demoEntryCount;
  } else {
    line = std::string(END_ENTRY);
  }
  demo.entryStart = demoSecondsNow(p);
  DemoEntry entry = splitDemoEntry(*line);
  demo.entryKeys = std::move(entry.keys);
  demo.entryDelay = entry.delay;
  demo.entryPos = 0;
  demo.entryLength = static_cast<int>(demo.entryKeys.size());
  // Every tone and tune of the lesson finishes before the next key is typed.
  p.pc.speaker.state().background = false;
  demo.demoEntryActive = true;
  demo.keyPace = static_cast<int>(std::lround(p.pc.randomUniform() * 4 + 1));
  waitForEntryDelay(p);
}

std::string entryEnter(DemoState& demo) {
  demo.demoEntryActive = false;
  return std::string(1, key::ENTER);
}

std::string deliverKey(Presenter& p) {
  DemoState& demo = p.demo;
  p.pc.speaker.sound(DEMO_PACE_HZ, demo.keyPace);
  p.pc.speaker.sound(DEMO_PACE_HZ, PACE_TAIL_TICKS);
  ++demo.entryPos;
  if (demo.entryPos > demo.entryLength) return entryEnter(demo);
  const char c = demo.entryKeys[static_cast<std::size_t>(demo.entryPos - 1)];
  if (c != DEMO_EXTENDED_KEY_MARK) return std::string(1, c);
  ++demo.entryPos;
  // A mark with nothing after it (a damaged file) ends the entry.
  if (demo.entryPos > demo.entryLength) return entryEnter(demo);
  return extendedKey(static_cast<unsigned char>(demo.entryKeys[static_cast<std::size_t>(demo.entryPos - 1)]));
}

}  // namespace

std::string nextDemoKey(Presenter& p) {
  if (p.pc.keyboard.takeTypedAhead()) interruptionPrompt(p);
  if (!p.demo.demoEntryActive) readNextEntry(p);
  return deliverKey(p);
}

void abandonDemoEntry(Presenter& p) { p.demo.demoEntryActive = false; }

void restartDemo(Presenter& p) {
  closeDemoFile(p);
  openDemoForReading(p);
  p.demo.demoEntryActive = false;
}

}  // namespace ks
