/*
 * Turns the command list of a video command file into one string for the player, then takes the
 * student's keys while a segment plays. runVideoCommands stores the model in p.video before it
 * opens the link, because the start-up codes are taken from that model's row. The string then goes
 * to playVideoString, and runPlaybackControl follows only when a play command got into it.
 * Mistakes in the list are shown as alerts on the status row.
 */
#include "presenter/video/video_commands.h"

#include "presenter/core/presenter.h"
#include "presenter/video/player_link.h"
#include "platform/ascii_case.h"

namespace ks {
namespace {

bool is(char letter, char upper) { return isLetter(letter, upper); }

void videoAlert(Presenter& p, std::string message) {
  p.status.statusRow = ADVANCED_ALERT_ROW;
  p.status.statusMessage = std::move(message);
  alert(p);
}

// Nothing when the list is empty or does not begin with M; 0 when M has an argument other than
// exactly "1" or "2", so "01" is a wrong model too.
std::optional<int> playerModelOf(const ControlCommandList& list) {
  if (list.empty() || !is(list[0].letter, 'M')) return std::nullopt;
  if (list[0].argument == "1") return 1;
  if (list[0].argument == "2") return 2;
  return 0;
}

struct VideoCommandString {
  std::string text = "V:";
  bool playsSegment = false;
};

// Starts at index 1, since the model command is already dealt with. M1, S100, A2, P250 become
// "V:00100S;2A;00250P.".
VideoCommandString buildVideoCommandString(Presenter& p, const ControlCommandList& list) {
  VideoCommandString built;
  int tokens = 0;
  // A fourth command raises the alert and ends the loop, but the first three stay in the string
  // and are still sent.
  const auto room = [&] {
    if (tokens < MAX_VIDEO_COMMANDS) return true;
    videoAlert(p, "Too many video commands in one file.");
    return false;
  };
  for (std::size_t i = 1; i < list.size(); ++i) {
    const ControlCommand& command = list[i];
    if (is(command.letter, 'A')) {
      if (!room()) break;
      built.text += command.argument + "A;";
      ++tokens;
      continue;
    }
    const std::string frame = frameNumber(command.argument);
    if (is(command.letter, 'S') || is(command.letter, 'P')) {
      if (!room()) break;
      const char letter = is(command.letter, 'S') ? 'S' : 'P';
      built.text += frame + letter + ';';
      built.playsSegment = built.playsSegment || letter == 'P';
      ++tokens;
    } else if (is(command.letter, 'E')) {
      break;
    } else {
      // An unknown letter takes none of the three places, and the loop goes on with the next
      // command.
      videoAlert(p, std::string(" I don't know the Video Command: `") + command.letter + "'");
    }
  }
  // The last ";" becomes the "." at which playVideoString stops. Without tokens it is the ":" that
  // is replaced, and the resulting "V." holds nothing to translate.
  built.text.back() = '.';
  return built;
}

void showPlaybackPrompts(Presenter& p) {
  const HandoverRecord& h = p.handover;
  Console& console = p.pc.console;
  const int column = p.screen.textMargin + 1;
  console.setColours(h.backgroundColour, h.foregroundColour, h.borderColour);
  writeAt(p, 21, column, "Press Space Bar to Start/Stop Video");
  writeAt(p, 22, column, "Press [R] to Repeat; [S] to Skip   ");
  console.setColours(h.foregroundColour, h.backgroundColour, h.borderColour);
}

bool isKey(const std::string& key, char upper) { return key.size() == 1 && is(key[0], upper); }

}  // namespace

// "42" gives "00042", "1234567" gives "34567", and an empty argument gives "00000".
std::string frameNumber(std::string_view argument) {
  if (argument.size() >= FRAME_NUMBER_WIDTH) return std::string(argument.substr(argument.size() - FRAME_NUMBER_WIDTH));
  return std::string(FRAME_NUMBER_WIDTH - argument.size(), '0') + std::string(argument);
}

void runVideoCommands(Presenter& p, const ControlCommandList& list) {
  LocationMark here(p.errors.location, Location::VideoDisc);
  const std::optional<int> model = playerModelOf(list);
  if (!model) {
    videoAlert(p, " Oops! 1st video command must be `M' ");
    return;
  }
  if (*model == 0) {
    videoAlert(p, " Oops!  Wrong video disk model ");
    return;
  }
  p.video.playerModel = *model;
  p.video.audioMode = '3';
  if (!openPlayerLink(p)) return;
  const VideoCommandString built = buildVideoCommandString(p, list);
  playVideoString(p, built.text);
  // A search alone is left to the player.
  if (built.playsSegment) runPlaybackControl(p);
}

void runPlaybackControl(Presenter& p) {
  showPlaybackPrompts(p);
  bool running = true;
  for (;;) {
    // The end is looked for also while the segment is paused.
    if (pollPlayerEnd(p)) break;
    // Sleeps until a key comes or the player sends something.
    const std::optional<std::string> key = p.pc.keyboard.waitWith(*p.pc.serial, std::nullopt);
    // No key means that the player woke the wait; the next round's poll reads what it sent.
    if (!key) continue;
    if (isKey(*key, 'R')) {
      sendRepeat(p);
      // A repeat sets the segment going again even from a pause, so the next Space must pause it.
      running = true;
      showPlaybackPrompts(p);
    } else if (isKey(*key, 'S')) {
      sendSkip(p);
      break;
    } else if (*key == " ") {
      if (running) {
        sendPause(p);
      } else {
        sendResume(p);
      }
      running = !running;
    } else {
      p.pc.speaker.beep();
    }
  }
  p.status.statusRow = 21;
  clearStatusRowFull(p);
  p.status.statusRow = 22;
  clearStatusRowFull(p);
}

}  // namespace ks
