/*
 * Ends a file prompt with the keys on offer, then reads keys until one of them comes. The answer
 * is left in shared state: keyCode keeps Enter or Esc, or is 0 when chosenDrive holds a new drive.
 */
#include "platform/ascii_case.h"
#include "presenter/core/presenter.h"
#include "presenter/core/screen_texts.h"

namespace ks {
namespace {

void writeOtherDriveLines(Presenter& p) {
  Console& console = p.pc.console;
  const int column = p.handover.messageColumn;
  console.print("", LineEnd::NewLine);
  writeAt(p, console.cursorRow(), column, "Or press ", LineEnd::Stay);
  writeBright(p, "A-Z");
  console.print(" for another drive.", LineEnd::NewLine);
  writeAt(p, console.cursorRow(), column, "Or press ", LineEnd::Stay);
  writeBright(p, "`Esc'");
  console.print(" to quit.", LineEnd::NewLine);
}

}  // namespace

void driveKeyPrompt(Presenter& p) {
  Console& console = p.pc.console;
  // With a driveCount of 1, letters and Esc only beep, so Enter is the sole way out.
  const bool otherDrives = p.handover.driveCount != 1;
  normalColours(p);
  console.print("then press ", LineEnd::Stay);
  brightColours(p);
  console.print(std::string(ENTER_GLYPH) + " .", LineEnd::NewLine);
  normalColours(p);
  if (otherDrives) writeOtherDriveLines(p);
  for (;;) {
    getKey(p);
    KeyState& keys = p.keys;
    if (otherDrives && keys.keyLength == 1 && isAsciiLetter(static_cast<char>(keys.keyCode))) {
      const char letter = asciiUpper(static_cast<char>(keys.keyCode));
      p.prompts.chosenDrive = std::string(1, letter) + ":";
      // Zero tells the caller that a drive was picked; pressing b leaves "B:" in chosenDrive.
      keys.keyCode = 0;
      return;
    }
    if (keys.keyLength == 1 && keys.keyCode == key::ENTER) return;
    if (otherDrives && keys.keyLength == 1 && keys.keyCode == key::ESC) return;
    p.pc.speaker.beep();
  }
}

}  // namespace ks
