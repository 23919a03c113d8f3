/*
 * Sorts a music line by its first character, then beeps, plays it or does nothing. Only a tune
 * depends on musicEnabled, and a SystemError while playing ends in an alert instead of reaching
 * the caller.
 */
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

// Beep marks are tested first because "x" and "X" also lie between "A" and "z" and would otherwise
// be played as tunes.
MusicLineKind musicLineKind(std::string_view line) {
  if (line.empty()) return MusicLineKind::Nothing;
  if (isBeepMark(line.front())) return MusicLineKind::Beep;
  return startsATune(line.front()) ? MusicLineKind::Tune : MusicLineKind::Nothing;
}

void runMusicLine(Presenter& p, const std::string& line) {
  const MusicLineKind kind = musicLineKind(line);
  if (kind == MusicLineKind::Beep) {
    p.pc.speaker.beep();
    return;
  }
  if (kind != MusicLineKind::Tune || p.handover.musicEnabled != 1) return;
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
