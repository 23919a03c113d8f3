// ks-player: a video-disc player for the presenter's first serial port. It makes a
// pseudo-terminal, links it where machine.conf's com1 points, decodes what the presenter sends
// with the machine's ks.vid, shows the player's front panel in this terminal, and sends the end
// code when a played segment reaches its frame. With --video FILE the segments play in mpv.
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "platform/dos/dos.h"
#include "platform/error.h"
#include "platform/machine/machine_config.h"
#include "programs/command_line.h"
#include "shared/video_disc_table.h"
#include "tools/player/disc_player.h"
#include "tools/player/front_panel.h"
#include "tools/player/mpv_link.h"
#include "tools/player/player_decoder.h"
#include "tools/player/player_line.h"

namespace {

using namespace ks;
using namespace ks::player;
using std::chrono::milliseconds;

constexpr int REDRAW_MS = 33;        // the counter moves at 30 frames a second
constexpr int QUIET_LINE_MS = 100;   // bytes held this long are taken as they stand
constexpr std::string_view USAGE =
    "usage: ks-player [--home DIR] [--link PATH] [--video FILE] [--log FILE]\n"
    "  --home DIR    the machine folder (KESTRUNE_HOME, or ~/.local/share/kestrune)\n"
    "  --link PATH   where the line is linked (machine.conf's com1 by default)\n"
    "  --video FILE  a digitised disc to play in mpv\n"
    "  --log FILE    every byte received, appended to FILE\n";

// The handler does no more than set this flag, since little else may be done inside a signal
// handler; the main loop reads it on each pass.
volatile sig_atomic_t stopRequested = 0;
void requestStop(int) { stopRequested = 1; }

// The steady clock does not jump when the system's time is set, which would otherwise throw the
// disc forward or back.
milliseconds now() {
  return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

struct Options {
  std::filesystem::path home = defaultMachineHome();
  std::optional<std::filesystem::path> link, video, log;
};

std::optional<Options> parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Each option takes a value, so a last argument with nothing after it is an error whatever its
    // name.
    if (i + 1 >= argc) return std::nullopt;
    const std::filesystem::path value = argv[++i];
    if (arg == "--home") o.home = value;
    else if (arg == "--link") o.link = value;
    else if (arg == "--video") o.video = value;
    else if (arg == "--log") o.log = value;
    else return std::nullopt;
  }
  return o;
}

// The panel's terminal without line editing or echo, so that q is read as it is typed.
class KeysAsTyped {
 public:
  KeysAsTyped() {
    // When standard input is no terminal nothing is changed, and active_ stays false so that the
    // destructor puts no settings back.
    if (::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    termios raw = saved_;
    // ISIG is left on, so Ctrl-C still raises SIGINT and ends the program through requestStop.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    // With both at 0 a read returns at once even when no key is waiting, so it cannot hold up the
    // loop.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    active_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
    std::fputs("\x1b[?25l", stdout);
  }
  ~KeysAsTyped() {
    if (active_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    std::fputs("\x1b[?25h\r\n", stdout);
    std::fflush(stdout);
  }

 private:
  termios saved_{};
  bool active_ = false;
};

// Draws from the top left corner over the old text instead of clearing the screen first, which
// would flicker. Each line clears its own tail, so a shorter text leaves nothing of a longer one
// behind, and the last sequence clears the rows below.
class Panel {
 public:
  void show(const std::vector<std::string>& lines) {
    std::string screen = "\x1b[H";
    for (const std::string& line : lines) screen += line + "\x1b[K\r\n";
    screen += "\x1b[J";
    // A still disc gives the same text on each pass, and then nothing is written.
    if (screen == shown_) return;
    shown_ = screen;
    std::fwrite(screen.data(), 1, screen.size(), stdout);
    std::fflush(stdout);
  }

 private:
  std::string shown_;
};

int run(const Options& o) {
  const MachineConfig config = loadMachineConfig(o.home);
  // A --link path wins over com1; the program stops here when neither gives a path.
  std::filesystem::path linkPath = o.link.value_or(config.com1);
  if (linkPath.empty()) {
    std::cerr << "ks-player: " << (o.home / "machine.conf").string()
              << " names no com1: add a line such as  com1 = COM1  (or give --link PATH)\n";
    return 2;
  }
  const Dos dos(config.drives, config.currentDrive);
  VideoDiscTable table;
  try {
    table = readVideoDiscFile(dos, "A:" + std::string(VIDEO_DISC_TABLE_FILE));
  } catch (const SystemError& e) {
    std::cerr << "ks-player: cannot read drive A's ks.vid (" << e.what() << ")\n";
    return 2;
  }

  PlayerLine line;
  line.linkAt(linkPath);
  std::ofstream log;
  if (o.log) log.open(*o.log, std::ios::binary | std::ios::app);

  MpvLink mpv;
  std::optional<MpvProcess> mpvProcess;
  std::string disc = "simulated (no --video)";
  if (o.video) {
    const std::filesystem::path socket =
        std::filesystem::temp_directory_path() / ("ks-player-mpv-" + std::to_string(::getpid()) + ".sock");
    mpvProcess = startMpv(*o.video, socket, mpv);
    disc = mpvProcess ? o.video->string() + " in mpv" : "simulated (mpv did not start on " + o.video->string() + ")";
  }

  PlayerDecoder decoder(table);
  // Without mpv the player gets no follower and the simulation runs alone. The player keeps a
  // pointer to mpv, which is declared before it and so outlives it.
  DiscPlayer player(mpvProcess ? &mpv : nullptr);
  std::deque<std::string> received;
  const auto note = [&](std::string entry) {
    received.push_back(std::move(entry));
    while (received.size() > PANEL_LOG_LINES) received.pop_front();
  };
  const auto sendEnd = [&] {
    const std::uint8_t end = 3;
    // The panel reports the end code only when the byte was really written.
    if (::write(line.descriptor(), &end, 1) == 1) note("segment ended: end code 3 sent");
  };
  const auto apply = [&](const std::vector<PlayerCommand>& commands) {
    for (const PlayerCommand& c : commands) {
      // The command is noted before it is applied, so that an end code it causes stands below it
      // on the panel.
      if (c.kind != PlayerCommand::Kind::EndOfString) note(describe(c));
      if (player.apply(c, now())) sendEnd();
    }
  };

  // The terminal is changed only now, after the setup steps that can fail with a message. If the
  // loop throws, the destructor restores the terminal before main prints the error.
  KeysAsTyped keys;
  Panel panel;
  const std::string lineText = line.deviceName() + " (linked at " + linkPath.string() + ")";
  milliseconds lastByte{0};
  while (!stopRequested) {
    // The disc is brought up to date before the panel is drawn, so the frame shown is the one for
    // this moment.
    if (player.advance(now())) sendEnd();
    panel.show(panelLines({player, lineText, disc, received}));

    // With nothing playing and no bytes held, poll waits without limit until a byte, a key or a
    // signal comes.
    int timeout = -1;
    if (player.state() == DiscState::Playing) timeout = REDRAW_MS;
    if (decoder.holding()) {
      // The wait is what is left of the quiet time: with the last byte 40 ms ago it is 60 ms, and
      // after 130 ms it is 0, not a negative number that poll would take as no limit.
      const int quiet = static_cast<int>(std::max<long>(0, QUIET_LINE_MS - (now() - lastByte).count()));
      timeout = timeout < 0 ? quiet : std::min(timeout, quiet);
    }
    pollfd fds[3] = {{line.descriptor(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}, {mpv.descriptor(), POLLIN, 0}};
    // mpv's entry is last, so it can be left out by passing a count of 2 when there is no link.
    const int n = ::poll(fds, mpv.connected() ? 3 : 2, timeout);
    if (n < 0) continue;  // a signal: the loop looks at stopRequested
    if (fds[0].revents & POLLIN) {
      std::uint8_t buffer[256];
      const ssize_t got = ::read(line.descriptor(), buffer, sizeof buffer);
      for (ssize_t i = 0; i < got; ++i) {
        if (log.is_open()) log.put(static_cast<char>(buffer[i]));
        // Bytes go in one at a time, and the commands each one completes are applied before the
        // next is decoded.
        apply(decoder.feed(buffer[i]));
      }
      if (log.is_open()) log.flush();
      if (got > 0) lastByte = now();
    } else if (decoder.holding() && now() - lastByte >= milliseconds(QUIET_LINE_MS)) {
      // The line has been quiet long enough: a held pause, which might have been the start of a
      // repeat, is now taken as a pause.
      apply(decoder.idle());
    }
    if (fds[1].revents & POLLIN) {
      char key = 0;
      if (::read(STDIN_FILENO, &key, 1) == 1 && (key == 'q' || key == 'Q')) break;
    }
    if (fds[1].revents & (POLLHUP | POLLERR)) break;  // the panel's terminal has gone
    // On a hang-up drain() reads the end of the stream and closes the link; if it were left open,
    // poll would return at once on each pass.
    if (mpv.connected() && (fds[2].revents & (POLLIN | POLLHUP))) mpv.drain();
  }
  if (mpvProcess) stopMpv(*mpvProcess, mpv);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const ks::ProgramInfo KS_PLAYER{"ks-player", "The video-disc player simulator: answers the presenter on the machine's first serial\n"
                                                   "port and shows the player's front panel in this terminal; q ends it.",
                                      USAGE, {"--home", "--link", "--video", "--log"}};
  if (const auto status = ks::answerCommandLine(KS_PLAYER, argc, argv)) return *status;
  const std::optional<Options> options = parse(argc, argv);
  if (!options) {
    std::cerr << USAGE;
    return 2;
  }
  struct sigaction action {};
  action.sa_handler = requestStop;
  // A signal interrupts poll, and the loop then ends in the ordinary way, so that mpv is stopped
  // and the terminal restored.
  for (int s : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(s, &action, nullptr);
  try {
    return run(*options);
  } catch (const std::exception& e) {
    std::cerr << "ks-player: " << e.what() << "\n";
    return 1;
  }
}
