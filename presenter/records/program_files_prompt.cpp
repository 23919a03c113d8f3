/*
 * Asks for the program diskette or another drive and stores a chosen letter in programDrive, from
 * which returnToFrontEnd, for one, rebuilds its path on the next try.
 */
#include "presenter/core/presenter.h"

namespace ks {

void programFilesPrompt(Presenter& p) {
  // Before the hand-over record is read there is no message column yet.
  if (p.handover.messageColumn == 0) p.handover.messageColumn = 3;
  const int column = p.handover.messageColumn;
  p.pc.console.clearScreen();
  writeAt(p, 5, column, "I am having trouble finding the ");
  p.pc.console.locate(6, column);
  writeBright(p, "Kestrune program.", LineEnd::NewLine);
  const std::string& drive = p.names.programDrive;
  // "A:" is shown as "A ", and an empty programDrive reads "default ".
  writeAt(p, 8, column, "Please make sure it's in the " + (drive.empty() ? std::string("default ") : drive.substr(0, 1) + " "));
  writeAt(p, 9, column, "drive, ", LineEnd::Stay);
  driveKeyPrompt(p);
  if (p.keys.keyCode == 0) p.names.programDrive = p.prompts.chosenDrive;
}

}  // namespace ks
