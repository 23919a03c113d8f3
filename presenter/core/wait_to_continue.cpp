#include <algorithm>

#include "presenter/core/presenter.h"
#include "presenter/core/screen_texts.h"
#include "presenter/demo/demo_flow.h"

namespace ks {
namespace {

constexpr int PROMPT_ROW = 25;
constexpr int WIDE_PROMPT_COLUMN = 68;
constexpr int NARROW_PROMPT_FROM_RIGHT = 12;

bool answerFrame(const Presenter& p) { return p.cycle.shownType != TEXT_FRAME; }
bool onNewestPage(const Presenter& p) { return p.history.historyCur == p.history.historyTop; }

void statusAlert(Presenter& p, std::string_view message) {
  p.status.statusRow = PROMPT_ROW;
  p.status.statusMessage = std::string(message);
  alert(p);
}

void writePrompt(Presenter& p, std::string_view promptText) {
  p.pc.console.locate(PROMPT_ROW, promptColumn(p));
  reverseColours(p);
  p.pc.console.print(promptText, LineEnd::Stay);
}

void waitForKey(Presenter& p) {
  normalColours(p);
  p.pc.console.locate(16, 1);
  getKey(p);
}

// Demo preparation takes nothing but Enter here.
void waitForPreparedEnter(Presenter& p) {
  for (;;) {
    waitForKey(p);
    if (p.keys.keyCode == key::ENTER && p.keys.keyLength == 1) return;
    statusAlert(p, DEMO_PROMPT_KEY_REFUSED_TEXT);
    pauseThreeSeconds(p);
    clearStatusRowFull(p);
  }
}

void waitForStudent(Presenter& p) {
  for (;;) {
    waitForKey(p);
    if (p.keys.keyCode == key::ENTER && p.keys.keyLength == 1 && onNewestPage(p)) return;
    if (pageMoveFromPrompt(p)) {
      goToPage(p);
      return;
    }
    statusAlert(p, p.history.historyCur < p.history.historyTop ? PAGE_KEYS_HINT : WRONG_KEY_TEXT);
  }
}

// A frame that comes round again with its prompt skipped, and no key pressed since it was last
// passed, closes a circle of "!" targets that would show frames for ever without asking the
// student anything: this time its prompt is shown.
bool passedAgainWithoutKey(Presenter& p) {
  ContinuePrompt& prompt = p.continuePrompt;
  if (prompt.keysAtPass != p.keys.keysTaken) {
    prompt.passedFrames.clear();
    prompt.keysAtPass = p.keys.keysTaken;
  }
  const long frame = p.display.shownFrameStart;
  if (std::ranges::find(prompt.passedFrames, frame) != prompt.passedFrames.end()) return true;
  prompt.passedFrames.push_back(frame);
  return false;
}

}  // namespace

int promptColumn(const Presenter& p) {
  if (p.handover.screenColumns == 80) return WIDE_PROMPT_COLUMN;
  // A lesson wider than the screen has its lines cut at the right edge: its prompt stands where
  // that of the widest lesson that fits would, instead of off the screen.
  const int widestFitting = p.pc.console.width() + 2;
  return std::min(p.recordLength(), widestFitting) - NARROW_PROMPT_FROM_RIGHT;
}

void waitToContinue(Presenter& p) {
  LocationMark here(p.errors.location, Location::ContinuePrompt);
  if (p.continuePrompt.skipContinue) {
    p.continuePrompt.skipContinue = false;
    if (!passedAgainWithoutKey(p)) return;
  }
  if (p.demo.demoPreparing) startDemoEntry(p);
  if (answerFrame(p) && p.keys.pageKey) return;
  // One key typed during the frame is thrown away so that it cannot pass the prompt by itself.
  // After an answer, a key that was waiting leaves row 25 as the feedback left it: its message
  // stands beside the prompt.
  const bool keyWasWaiting = p.pc.keyboard.takeTypedAhead().has_value();
  const std::string_view promptText = p.demo.demoPlaying ? DEMO_BANNER : PRESS_ENTER_TEXT;
  p.status.statusRow = PROMPT_ROW;
  if (keyWasWaiting && answerFrame(p)) {
    writePrompt(p, promptText);
  } else {
    clearStatusRow(p);
    // An older page of the review shows no prompt: only the page keys lead on from it.
    if (onNewestPage(p)) writePrompt(p, promptText);
  }
  if (p.demo.demoPreparing) {
    waitForPreparedEnter(p);
    // A continue prompt is an entry with no keys: the Enter is accepted and stores nothing.
    p.demo.demoKeys.clear();
    recordDemoKey(p);
    finishDemoEntry(p);
    return;
  }
  waitForStudent(p);
}

}  // namespace ks
