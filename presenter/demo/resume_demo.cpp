// A demo that was under way when the course went to another program and came back: playback
// goes on after the entries already played, a preparation after those already recorded.
#include "presenter/core/presenter.h"
#include "presenter/core/screen_texts.h"
#include "presenter/demo/demo_file.h"
#include "presenter/demo/demo_flow.h"
#include "presenter/demo/demo_prompts.h"

namespace ks {
namespace {

constexpr int MESSAGE_ROW = 3;

void demoFileMissing(Presenter& p) {
  Console& console = p.pc.console;
  const int column = p.screen.textMargin + 1;
  console.clearScreen();
  writeAt(p, MESSAGE_ROW, column, "Cannot find the demo file");
  console.locate(MESSAGE_ROW + 1, column);
  brightColours(p);
  console.print(p.demo.demoFileName, LineEnd::Stay);
  normalColours(p);
  console.print(". ", LineEnd::Stay);
  console.print(PRESS_ENTER_TEXT, LineEnd::Stay);
  console.print(" to go on");
  writeAt(p, MESSAGE_ROW + 2, column, "or Esc to quit.");
  for (;;) {
    const MenuKey key = readMenuKey(p);
    if (key.code == MENU_ENTER || key.code == MENU_ESC) break;
    p.pc.speaker.beep();
  }
  p.demo.demoPlaying = false;
  p.demo.demoPreparing = false;
}

}  // namespace

void resumeDemo(Presenter& p) {
  DemoState& demo = p.demo;
  demo.demoEntryActive = false;
  try {
    openDemoForReading(p);
  } catch (const SystemError&) {
    demoFileMissing(p);
    return;
  }
  if (demo.demoPlaying) {
    for (int skipped = 0; skipped < demo.demoEntryCount && readDemoLine(p); ++skipped) {
    }
    return;
  }
  if (!demo.demoPreparing) {
    closeDemoFile(p);
    return;
  }
  // New entries follow the recorded ones; with none recorded yet the file is still the one the
  // preparation created, so it is appended to all the same instead of being left open for
  // reading, where every entry would fail to be written.
  try {
    appendToDemoFile(p);
  } catch (const SystemError&) {
    demoFileMissing(p);
  }
}

}  // namespace ks
