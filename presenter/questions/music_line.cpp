#include "presenter/core/presenter.h"
#include "presenter/questions/feedback_block.h"
#include "presenter/questions/question_lines.h"

namespace ks {
namespace {

constexpr std::string_view MUSIC_ERROR_TEXT = "Oops!  Error in the music!";

constexpr bool isBeepMark(char c) { return c == 'x' || c == 'X' || c == '-'; }
// "A" to "z" by character code, so "[" to "`" count as well.
constexpr bool startsATune(char c) { return c >= 'A' && c <= 'z'; }

}  // namespace

void runMusicLine(Presenter& p, const std::string& line) {
  const char first = line.front();
  if (isBeepMark(first)) {
    p.pc.speaker.beep();
    return;
  }
  if (!startsATune(first) || p.handover.musicEnabled != 1) return;
  try {
    HandlerInForce music(p.errors, ErrorHandler::Music);
    p.pc.speaker.play(line);
  } catch (const SystemError&) {
    p.status.statusRow = STATUS_ROW;
    p.status.statusMessage = MUSIC_ERROR_TEXT;
    alert(p);
  }
}

}  // namespace ks
