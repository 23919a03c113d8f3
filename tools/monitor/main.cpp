// ks-monitor: the PC's monitors as desktop windows, and its speaker. The programs start it
// when machine.conf says screen = window and none answers on the machine folder's socket; it
// outlives them, so that the windows stay up while one program starts the other, and ends when
// no program has had its windows for a while, or when its window is closed.
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/sdl_audio_out.h"
#include "platform/escape_controls.h"
#include "programs/command_line.h"
#include "platform/backends/window/sdl/monitor_rounds.h"

namespace {

constexpr int DEFAULT_IDLE_SECONDS = 5;
constexpr std::chrono::milliseconds LONGEST_WAIT{1000};

struct Options {
  std::filesystem::path home;
  int readyFd = -1;
  int idleSeconds = DEFAULT_IDLE_SECONDS;
};

std::optional<Options> parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--home") options.home = value;
    else if (name == "--ready-fd") options.readyFd = std::atoi(value);
    else if (name == "--idle-seconds") options.idleSeconds = std::max(1, std::atoi(value));
    else return std::nullopt;
  }
  if (options.home.empty() || argc % 2 == 0) return std::nullopt;
  return options;
}

// The word the program that started the monitor waits for; started by hand, what went wrong is
// said on the terminal.
void tell(int fd, const std::string& word) {
  if (fd < 0) {
    if (word != "ok") std::cerr << "ks-monitor: " << ks::escapeControls(word) << '\n';
    return;
  }
  [[maybe_unused]] const ssize_t written = ::write(fd, word.data(), word.size());
  ::close(fd);
}

int run(const Options& options) {
  using namespace ks::monitor;
  std::optional<MonitorWindows> windows;
  try {
    windows.emplace();
  } catch (const std::exception& e) {
    tell(options.readyFd, e.what());
    return 1;
  }
  std::optional<MonitorServer> server;
  try {
    server.emplace(options.home, sdlWakeUp());
  } catch (const ServerError& e) {
    tell(options.readyFd, e.what());
    return 1;
  }
  tell(options.readyFd, "ok");
  SDL_StartTextInput();
  ks::SdlAudioOut speaker;
  MonitorRounds rounds(*windows, *server, speaker);
  const auto idleLimit = std::chrono::seconds(options.idleSeconds);
  for (;;) {
    switch (rounds.round(LONGEST_WAIT)) {
      case RoundEnd::GoOn: break;
      case RoundEnd::WindowClosed: return 0;
      case RoundEnd::NoWindows: return 1;
    }
    if (server->idleFor() >= idleLimit) return 0;
  }
}

}  // namespace

constexpr std::string_view USAGE = "usage: ks-monitor --home MACHINE-FOLDER [--ready-fd FD] [--idle-seconds N]\n";

int main(int argc, char** argv) {
  const ks::ProgramInfo KS_MONITOR{"ks-monitor", "The monitor process of the desktop windows (machine.conf's screen = window): the\n"
                                                 "programs start it and talk to it; it is not started by hand.",
                                   USAGE, {"--home", "--ready-fd", "--idle-seconds"}};
  if (const auto status = ks::answerCommandLine(KS_MONITOR, argc, argv)) return *status;
  const std::optional<Options> options = parse(argc, argv);
  if (!options) {
    std::cerr << USAGE;
    return 2;
  }
  return run(*options);
}
