/*
 * Reads the video-disc table and the hand-over record, then sets up the display from them. A
 * failure the program-files handler treats leads to a prompt and a fresh start of the whole
 * sequence, until it succeeds or Esc ends the program; other errors go on to the caller.
 */
#include "platform/program_end.h"
#include "presenter/core/presenter.h"
#include "presenter/core/start_up.h"

namespace ks {
namespace {

constexpr int SAFE_MESSAGE_COLUMN = 3;
constexpr int SAFE_FOREGROUND = 7;
constexpr int SAFE_BRIGHT_FOREGROUND = 15;

void readHandoverAndVideoTable(Presenter& p) {
  const Dos& dos = p.pc.dos;
  p.videoDiscTable = readVideoDiscFile(dos, p.names.programDrive + std::string(VIDEO_DISC_TABLE_FILE));
  p.demo.demoPlaying = false;
  p.handover = readHandoverFile(dos, p.names.programDrive + std::string(HANDOVER_FILE));
  p.screen.brightForeground = p.handover.foregroundColour + 8;
  // Message column 3 gives margin 1, so frame text starts at column 2.
  p.screen.textMargin = p.handover.messageColumn - 2;
  const std::string& recordFile = p.handover.recordFileName;
  // Drops the two-character drive prefix; a name of two characters or fewer leaves this empty.
  p.names.recordFileName = recordFile.size() > 2 ? recordFile.substr(2) : std::string();
}

// vars2 may not have been read yet: the prompt and the error screen need a readable place.
void useSafeMessageDefaults(Presenter& p) {
  p.handover.messageColumn = SAFE_MESSAGE_COLUMN;
  p.handover.foregroundColour = SAFE_FOREGROUND;
  p.screen.brightForeground = SAFE_BRIGHT_FOREGROUND;
}

}  // namespace

void readProgramFiles(Presenter& p) {
  LocationMark here(p.errors.location, Location::ProgramFiles);
  for (;;) {
    try {
      HandlerInForce programFiles(p.errors, ErrorHandler::ProgramFiles);
      readHandoverAndVideoTable(p);
      setUpDisplay(p);
      return;
    } catch (const SystemError& error) {
      // Set before the rethrow, since the outer handler's screen needs these values too.
      useSafeMessageDefaults(p);
      if (!handlerTreats(ErrorHandler::ProgramFiles, error.code())) throw;
    }
    programFilesPrompt(p);
    if (p.keys.keyCode == key::ESC) {
      clearRunState(p);
      p.pc.console.clearScreen();
      throw ProgramEnd{0};
    }
  }
}

}  // namespace ks
