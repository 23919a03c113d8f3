#include "presenter/video/player_link.h"

#include <array>

#include "platform/dos/number_format.h"
#include "platform/error.h"
#include "presenter/core/presenter.h"
#include "presenter/graphics/control_file.h"

namespace ks {
namespace {

// Codes of ks.vid by their place in the player's row (1 to 28).
constexpr int DIGIT_ZERO = 1;  // the digits 0 to 9 are codes 1 to 10
constexpr int SOUND_OFF = 11, SOUND_CHANNEL_1 = 12, SOUND_CHANNEL_2 = 13, SOUND_BOTH = 14;
constexpr int SOUND_SELECT = 16;
constexpr int S_CODE = 17;
constexpr int P_CODE = 20;
constexpr int BEFORE_DIGIT = 22;

// The fixed sequences, code by code. The start-up sequence also carries the byte 3 itself,
// between its fourth and fifth codes.
constexpr std::array START_UP_FIRST{24, 10, 9, 15};
constexpr std::array START_UP_LAST{23, 21, 21, 21, 21};
constexpr std::array OPENING{21, 24, 25, 15};
constexpr std::array CLOSING{10, 9, 26, 27, 27, 27, 21, 21, 23, 28, 18};
constexpr std::array PAUSE{21, 19};
constexpr std::array RESUME{9, 18};
constexpr std::array REPEAT{21, 19, 18};
constexpr std::array SKIP{21, 19};

// A flood of bytes from the player must not keep the student's keys waiting: a poll reads this
// many at most and leaves the rest for the next one. A real line at 1200 bits per second brings
// about 120 bytes a second.
constexpr int MOST_BYTES_A_POLL = 4096;

// The inaudible pause after a read error: 20 000 Hz for 3 clock ticks.
constexpr double PAUSE_TONE_HZ = 20000;
constexpr double PAUSE_TONE_TICKS = 3;
constexpr int READ_ERRORS_A_REPORT = 20;  // the 21st error writes the report

constexpr std::string_view NOT_READY = " Oops!  Video Disk isn't ready ";

SerialPort& port(Presenter& p) {
  if (!p.pc.serial) throw SystemError(ERR_DEVICE_UNAVAILABLE, "this machine has no serial port");
  return *p.pc.serial;
}

void sendByte(Presenter& p, int value) {
  port(p).write(static_cast<std::uint8_t>(value));
  p.video.lastCodeSent = value;
}

// Code k of the file's player model; a value that is no byte raises 5 before anything goes out.
void sendCode(Presenter& p, int k) {
  const int value = p.videoDiscTable.at(p.video.playerModel, k);
  if (value < 0 || value > 255) throw SystemError(ERR_ILLEGAL_FUNCTION_CALL, "a ks.vid code that is no byte");
  sendByte(p, value);
}

template <std::size_t N>
void sendCodes(Presenter& p, const std::array<int, N>& codes) {
  for (int k : codes) sendCode(p, k);
}

void sendSoundSelection(Presenter& p) {
  sendCode(p, SOUND_SELECT);
  switch (p.video.audioMode) {
    case 'O': case 'o': case '0': sendCode(p, SOUND_OFF); break;
    case '1': sendCode(p, SOUND_CHANNEL_1); break;
    case '2': sendCode(p, SOUND_CHANNEL_2); break;
    case '3': sendCode(p, SOUND_BOTH); break;
    default: sendCode(p, SOUND_SELECT); break;
  }
}

// The code of the last character received, or nothing when none has come since the string began.
std::string receivedCodeText(const std::string& lastReceived) {
  if (lastReceived.empty()) return {};
  return printNumber(static_cast<unsigned char>(lastReceived[0]));
}

void readError(Presenter& p) {
  VideoState& video = p.video;
  p.pc.speaker.beep();
  p.pc.speaker.sound(PAUSE_TONE_HZ, PAUSE_TONE_TICKS);
  if (++video.readErrorCount <= READ_ERRORS_A_REPORT) return;
  p.pc.speaker.beep();
  video.readErrorCount = 0;
  // The line-trouble report, at the cursor.
  Console& console = p.pc.console;
  console.print(printNumber(video.lastCodeSent), LineEnd::NextZone);
  console.print(receivedCodeText(video.lastReceived), LineEnd::NewLine);
}

void readFromPlayer(Presenter& p) {
  SerialPort& line = port(p);
  for (int n = 0; n < MOST_BYTES_A_POLL && line.isOpen() && line.inputWaiting(); ++n) {
    std::optional<std::uint8_t> byte;
    try {
      byte = line.read();
    } catch (const SystemError&) {
      readError(p);
      continue;
    }
    if (!byte) break;
    p.video.lastReceived = std::string(1, static_cast<char>(*byte));
    if (*byte == PLAYER_END_CODE) p.video.segmentEnded = true;
  }
}

// What the player sent before the link was ready is of no meaning.
void emptyLine(SerialPort& line) {
  for (int n = 0; n < MOST_BYTES_A_POLL && line.inputWaiting(); ++n) {
    try {
      if (!line.read()) break;
    } catch (const SystemError&) {
    }
  }
}

void notReady(Presenter& p) {
  p.status.statusRow = ADVANCED_ALERT_ROW;
  p.status.statusMessage = std::string(NOT_READY);
  alert(p);
}

bool openPort(Presenter& p) {
  try {
    port(p).open();
    return true;
  } catch (const SystemError&) {
    notReady(p);
    return false;
  }
}

}  // namespace

bool openPlayerLink(Presenter& p) {
  VideoState& video = p.video;
  if (video.linkOpen == "y") {
    SerialPort* line = p.pc.serial;
    // A look at the line finds out whether its other end is still there.
    if (line) line->inputWaiting();
    if (line && line->isOpen()) return true;
    // The port was closed behind the link's back (a course chain that failed), or the player's
    // end of the line went away (a player simulator started again): open it again, but the
    // player had its start-up sequence already.
    if (!openPort(p)) return false;
    emptyLine(*p.pc.serial);
    return true;
  }
  video.linkOpen = "n";
  if (!openPort(p)) return false;
  video.linkOpen = "y";
  try {
    sendCodes(p, START_UP_FIRST);
    sendByte(p, PLAYER_END_CODE);
    sendCodes(p, START_UP_LAST);
  } catch (const SystemError&) {
    notReady(p);
    return true;
  }
  emptyLine(*p.pc.serial);
  return true;
}

void playVideoString(Presenter& p, std::string_view text) {
  VideoState& video = p.video;
  readFromPlayer(p);
  video.segmentEnded = false;
  sendCodes(p, OPENING);
  video.lastReceived.clear();
  video.audioMode = '3';
  sendSoundSelection(p);
  for (std::size_t at = 2; at < text.size(); ++at) {
    // A sound setting is its character followed by "A"; nothing goes out for it now.
    if (at + 1 < text.size() && text[at + 1] == 'A') {
      video.audioMode = text[at];
      ++at;
      continue;
    }
    const char c = text[at];
    if (c == '.') break;
    if (c == 'S' || c == 'P') {
      sendCode(p, c == 'S' ? S_CODE : P_CODE);
      sendSoundSelection(p);
    } else if (c >= '0' && c <= '9') {
      sendCode(p, BEFORE_DIGIT);
      sendCode(p, DIGIT_ZERO + (c - '0'));
    }
  }
  sendCodes(p, CLOSING);
}

bool pollPlayerEnd(Presenter& p) {
  readFromPlayer(p);
  return p.video.segmentEnded;
}

void sendPause(Presenter& p) { sendCodes(p, PAUSE); }
void sendResume(Presenter& p) { sendCodes(p, RESUME); }
void sendRepeat(Presenter& p) { sendCodes(p, REPEAT); }
void sendSkip(Presenter& p) { sendCodes(p, SKIP); }

}  // namespace ks
