/*
 * Puts up the screen that asks for a missing file and takes the student's answer. With one drive
 * the text asks for a diskette swap; otherwise it names the file, and with exactly two drives also
 * the lesson drive. A chosen drive letter is stored for the caller's next try, while Enter and Esc
 * leave the drive as it was, so the caller has to look at keyCode.
 */
#include "presenter/core/presenter.h"

namespace ks {
namespace {

void writeWhichFile(Presenter& p, int column) {
  writeAt(p, 3, column, "I am having trouble finding the");
  p.pc.console.locate(4, column);
  writeBright(p, p.names.fileKindWord);
  p.pc.console.print(" file for the lesson", LineEnd::NewLine);
  p.pc.console.locate(5, column + 10);
  writeBright(p, p.names.lessonBaseName, LineEnd::NewLine);
}

void writeSwapDiskettes(Presenter& p, int column) {
  writeAt(p, 5, column, "Please remove the Kestrune");
  writeAt(p, 6, column, "diskette from the drive, and insert");
  writeAt(p, 7, column, "your Course Diskette,");
  p.pc.console.locate(8, column);
}

void writeWhichDrive(Presenter& p, int column) {
  writeAt(p, 7, column, "Please make sure that the lesson");
  writeAt(p, 8, column, "is in drive ", LineEnd::Stay);
  // Only the letter is shown: "B:" gives "B, ", and an empty drive name gives just ", ".
  writeBright(p, p.names.lessonDrive.substr(0, 1) + ", ");
}

}  // namespace

void fileNotFoundPrompt(Presenter& p) {
  // The error is over: the prompt itself runs under the general handler.
  p.errors.handlerInForce = ErrorHandler::General;
  Console& console = p.pc.console;
  const int column = p.handover.messageColumn;
  const int driveCount = p.handover.driveCount;
  console.clearScreen();
  if (driveCount != 1) writeWhichFile(p, column);
  if (driveCount == 1) writeSwapDiskettes(p, column);
  if (driveCount == 2) writeWhichDrive(p, column);
  driveKeyPrompt(p);
  if (p.keys.keyCode == 0) p.names.lessonDrive = p.prompts.chosenDrive;
}

}  // namespace ks
