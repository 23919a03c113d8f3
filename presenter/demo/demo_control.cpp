// The demo control, run when the lesson reaches the target "demo": a preparation is finished
// here, and a demo is chosen to run or to prepare.
#include <string>

#include "presenter/core/presenter.h"
#include "presenter/core/screen_texts.h"
#include "presenter/demo/demo_clock.h"
#include "presenter/demo/demo_entry.h"
#include "presenter/demo/demo_file.h"
#include "presenter/demo/demo_flow.h"
#include "presenter/demo/demo_prompts.h"

namespace ks {
namespace {

constexpr std::string_view FINISH_MUSIC = "MNt120o2l8CG";
constexpr std::string_view TAKE_OVER_MUSIC = "MNmbt120o2l16gfl9eeffg4e4.p1";
constexpr std::string_view MAIN_MENU_MUSIC = "MNt120o2l8GC";
constexpr std::string_view DRIVE_MUSIC = "o2l8CG";
constexpr double REFUSED_DRIVE_HZ = 256;
constexpr double REFUSED_DRIVE_TICKS = 9;

enum class Choice { Run, Prepare };
// What follows a choice: leave the control, return to the main menu, or ask for the drive again
// with the same choice.
enum class Next { Leave, MainMenu, DrivePrompt };

void stopDemo(Presenter& p) {
  p.demo.demoPlaying = false;
  p.demo.demoPreparing = false;
}

// Only Enter gets out; another key, Esc included, beeps and redraws the prompt.
void refusedCourse(Presenter& p) {
  const std::string text = "Can't Demo Registered Course. " + std::string(PRESS_ENTER_TEXT);
  showDemoPrompt(p, text);
  while (readMenuKey(p).code != MENU_ENTER) {
    p.pc.speaker.beep();
    showDemoPrompt(p, text);
  }
}

// The recording just made plays at once, from its first entry.
void playWhatWasPrepared(Presenter& p) {
  closeDemoFile(p);
  openDemoForReading(p);
  p.demo.demoPlaying = true;
  p.demo.demoPreparing = false;
  clearHistory(p);
}

// N and L both end in playback of the recording; L first adds the entry that makes it loop. Other
// keys ask again, so a preparation cannot be left from here without playing it.
void finishPreparation(Presenter& p) {
  for (;;) {
    showDemoPrompt(p, "Press to Finish: N-Normal, L-Loop", FINISH_MUSIC);
    const MenuKey key = readMenuKey(p);
    if (key.is('N')) break;
    if (key.is('L')) {
      // The loop entry takes the recorder's ordinary path: with the start set to now,
      // finishDemoEntry writes it with a delay of about 0 seconds, and as it differs from the
      // finishing command it is not dropped.
      p.demo.demoKeys = std::string(DEMO_LOOP_ENTRY);
      p.demo.demoEntryStart = demoSecondsNow(p);
      finishDemoEntry(p);
      break;
    }
    p.pc.speaker.beep();
  }
  playWhatWasPrepared(p);
}

// The student is handed the keyboard back from a demo being played.
void takeOverFromPlayback(Presenter& p) {
  showDemoPrompt(p, " \x01 YOU must now make the entries \x02 ", TAKE_OVER_MUSIC);
  pauseThreeSeconds(p);
  clearStatusRowFull(p);
}

// Esc: nothing chosen.
std::optional<Choice> mainMenu(Presenter& p) {
  for (;;) {
    closeDemoFile(p);
    showDemoPrompt(p, "Press R to Run, P to Prepare, or Esc", MAIN_MENU_MUSIC);
    const MenuKey key = readMenuKey(p);
    // Cleared after any answer, refused ones included, so Esc here or at the drive prompt leaves
    // both flags off.
    stopDemo(p);
    if (key.code == MENU_ESC) {
      clearStatusRowFull(p);
      return std::nullopt;
    }
    if (key.is('R')) return Choice::Run;
    if (key.is('P')) return Choice::Prepare;
    p.pc.speaker.beep();
  }
}

// Sets demoDrive and demoFileName; false for Esc.
bool chooseDrive(Presenter& p) {
  clearStatusRowFull(p);
  for (;;) {
    showDemoPrompt(p, " Choose A or B Drive for Demo File ", DRIVE_MUSIC);
    const MenuKey key = readMenuKey(p);
    if (key.code == MENU_ESC) return false;
    if (key.is('A') || key.is('B')) {
      p.demo.demoDrive = std::string(1, key.is('A') ? 'A' : 'B');
      // With key b and lesson file INTRO.LES, demoDrive is B and demoFileName is B:INTRO.DMO.
      p.demo.demoFileName = demoFileNameFor(p.demo.demoDrive, p.names.lessonFileName);
      return true;
    }
    p.pc.speaker.sound(REFUSED_DRIVE_HZ, REFUSED_DRIVE_TICKS);
  }
}

// The failure text when the demo file cannot be opened for reading; empty when it opened.
std::string lookForDemoFile(Presenter& p) {
  // On success the reader stays open: a run plays from it, while a preparation has it closed by
  // createDemoFile, or by mainMenu if the old demo is kept.
  try {
    openDemoForReading(p);
    return {};
  } catch (const SystemError& error) {
    const std::string drive = p.demo.demoDrive;
    if (error.code() == ERR_FILE_NOT_FOUND) return "Can't find Demo File on Drive " + drive;
    return "Problem with Demo File on Drive " + drive;
  }
}

void showFailure(Presenter& p, const std::string& text) {
  clearStatusRowFull(p);
  showDemoPrompt(p, text);
  pauseThreeSeconds(p);
  clearStatusRowFull(p);
}

// An old demo is replaced only when the instructor says so.
bool replaceExistingDemo(Presenter& p) {
  clearStatusRowFull(p);
  showDemoPrompt(p, " Demo File already exists on " + p.demo.demoDrive + ": ");
  pauseThreeSeconds(p);
  clearStatusRowFull(p);
  showDemoPrompt(p, "Press P to Prepare new, Esc to leave");
  for (;;) {
    const MenuKey key = readMenuKey(p);
    if (key.code == MENU_ESC || key.is('P')) {
      clearStatusRowFull(p);
      return key.is('P');
    }
    p.pc.speaker.beep();
  }
}

Next prepare(Presenter& p, bool fileExists) {
  if (fileExists && !replaceExistingDemo(p)) return Next::MainMenu;
  try {
    createDemoFile(p);
  } catch (const SystemError&) {
    for (;;) {
      showDemoPrompt(p, "Problem Writing Demo File");
      const MenuKey key = readMenuKey(p);
      if (key.code == MENU_ENTER) return Next::MainMenu;
      if (key.code == MENU_ESC) return Next::Leave;
      p.pc.speaker.beep();
    }
  }
  // Set only once the file is open for writing, since finished inputs are written through
  // demoWriter.
  p.demo.demoPreparing = true;
  return Next::Leave;
}

Next runChoice(Presenter& p, Choice choice) {
  if (!chooseDrive(p)) return Next::Leave;
  const std::string failure = lookForDemoFile(p);
  if (choice == Choice::Prepare) return prepare(p, failure.empty());
  if (failure.empty()) {
    p.demo.demoPlaying = true;
    return Next::Leave;
  }
  showFailure(p, failure);
  return Next::DrivePrompt;
}

void chooseDemo(Presenter& p) {
  for (;;) {
    const std::optional<Choice> choice = mainMenu(p);
    if (!choice) return;
    // Starting as DrivePrompt makes the inner loop run at least once; it repeats while a run
    // cannot open its demo file, and MainMenu goes round the outer loop.
    Next next = Next::DrivePrompt;
    while (next == Next::DrivePrompt) next = runChoice(p, *choice);
    if (next == Next::Leave) return;
  }
}

void runControl(Presenter& p) {
  if (p.handover.registrationRequired == 1) {
    refusedCourse(p);
    return;
  }
  // A preparation is finished without the main menu; a demo being played falls through to it, and
  // its flag stays set until mainMenu reads a key.
  if (p.demo.demoPreparing) {
    finishPreparation(p);
    return;
  }
  if (p.demo.demoPlaying) takeOverFromPlayback(p);
  chooseDemo(p);
}

}  // namespace

void runDemoControl(Presenter& p) {
  runControl(p);
  // The count restarts because resumeDemo skips that many entries, and a demo chosen here begins
  // at its first. With demoEntryActive false, the next playback key reads a new entry instead of
  // continuing an old one.
  p.demo.demoEntryCount = 0;
  p.demo.demoEntryActive = false;
}

}  // namespace ks
