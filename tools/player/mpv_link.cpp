/*
 * Starts mpv as a child process and steers it with one-line JSON commands over its Unix socket.
 * startMpv() spawns it and tries the socket until it answers; from then on the follower calls
 * become commands through send(), and drain() throws away what mpv writes back. A lost connection
 * sets the descriptor to -1, after which commands are silently dropped and the simulation carries
 * on. stopMpv() asks mpv to quit, forces it if needed and collects the child.
 */
#include "tools/player/mpv_link.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

extern char** environ;

namespace ks::player {
namespace {

constexpr int CONNECT_TRIES = 50;
constexpr int CONNECT_PAUSE_MS = 100;
constexpr int QUIT_WAIT_MS = 2000;

// Strings go into the JSON quoted: backslashes and quotes escaped.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

// The value goes in as it stands: true and false are ready JSON, but a string must pass through
// quoted() first.
std::string setProperty(std::string_view name, std::string_view jsonValue) {
  return "{\"command\":[\"set_property\"," + quoted(name) + "," + std::string(jsonValue) + "]}";
}

}  // namespace

bool MpvLink::connect(const std::filesystem::path& socket) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = socket.string();
  // The path must leave room for its closing zero byte; a longer one is refused rather than cut
  // short.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  // An earlier connection is closed only once the new one stands, so a failed attempt leaves it as
  // it was.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return true;
}

MpvLink::~MpvLink() {
  if (fd_ >= 0) ::close(fd_);
}

void MpvLink::send(std::string_view json) {
  if (fd_ < 0) return;
  // Replies that have come in are read first, so that they do not pile up in the socket while
  // commands go out.
  drain();
  std::string line(json);
  line += '\n';
  std::size_t done = 0;
  while (done < line.size()) {
    // MSG_NOSIGNAL turns a write to a closed socket into an error; without it SIGPIPE would end
    // the whole program. A send may take part of the line, and the next one goes on from there.
    const ssize_t n = ::send(fd_, line.data() + done, line.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // The socket is non-blocking, so a full buffer is waited on here for up to a second; if no
      // room comes, the link is given up.
      pollfd out{fd_, POLLOUT, 0};
      if (::poll(&out, 1, 1000) > 0) continue;
    }
    // mpv has gone (its window closed): the simulation goes on alone.
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

void MpvLink::drain() {
  if (fd_ < 0) return;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes means that mpv closed its end. An empty but open socket gives an error instead,
    // and the link is kept.
    if (n == 0) {
      ::close(fd_);
      fd_ = -1;
    }
    return;
  }
}

void MpvLink::seek(int frame) {
  char seconds[32];
  // Frame 2997 becomes 100.000 seconds.
  std::snprintf(seconds, sizeof seconds, "%.3f", frame / DISC_FRAMES_A_SECOND);
  send(std::string("{\"command\":[\"seek\",") + seconds + ",\"absolute+exact\"]}");
}

void MpvLink::play() { send(setProperty("pause", "false")); }
void MpvLink::pause() { send(setProperty("pause", "true")); }

void MpvLink::sound(Sound sound) {
  switch (sound) {
    case Sound::Off:
      // Returns here because the end of the method turns mute off, as the audible choices need
      // after an earlier Off.
      send(setProperty("mute", "true"));
      return;
    case Sound::Channel1:
      // Both output channels take input channel 0; Channel2 does the same with input channel 1.
      send(setProperty("af", quoted("lavfi=[pan=stereo|c0=c0|c1=c0]")));
      break;
    case Sound::Channel2:
      send(setProperty("af", quoted("lavfi=[pan=stereo|c0=c1|c1=c1]")));
      break;
    case Sound::Both:
      send(setProperty("af", quoted("")));
      break;
    case Sound::Unchanged:
      return;
  }
  send(setProperty("mute", "false"));
}

void MpvLink::quit() { send("{\"command\":[\"quit\"]}"); }

std::optional<MpvProcess> startMpv(const std::filesystem::path& video, const std::filesystem::path& socket,
                                   MpvLink& link) {
  // The bare -- ends mpv's options, so a video whose name begins with a dash is still taken as a
  // file.
  std::vector<std::string> args{"mpv",
                                "--pause",
                                "--keep-open=always",
                                "--force-window=yes",
                                "--really-quiet",
                                "--input-ipc-server=" + socket.string(),
                                "--",
                                video.string()};
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must stay unchanged until the spawn is done.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // mpv's own messages would write over the panel.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, "mpv", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return std::nullopt;
  MpvProcess process{pid, socket};
  for (int attempt = 0; attempt < CONNECT_TRIES; ++attempt) {
    if (link.connect(socket)) return process;
    int status = 0;
    // WNOHANG only looks: a child that has already ended is collected here, and there is no use in
    // trying its socket any longer.
    if (::waitpid(pid, &status, WNOHANG) == pid) return std::nullopt;  // mpv gave up (no such file...)
    ::poll(nullptr, 0, CONNECT_PAUSE_MS);
  }
  // mpv runs but its socket never answered, so the quit command goes nowhere and the process is
  // ended by SIGTERM after the wait.
  stopMpv(process, link);
  return std::nullopt;
}

void stopMpv(MpvProcess& process, MpvLink& link) {
  if (process.pid <= 0) return;
  link.quit();
  // mpv gets 20 looks 100 ms apart to leave by itself; after that it gets SIGTERM, and the last
  // wait blocks until it has been collected.
  for (int waited = 0; waited < QUIT_WAIT_MS; waited += CONNECT_PAUSE_MS) {
    int status = 0;
    if (::waitpid(process.pid, &status, WNOHANG) == process.pid) {
      // The pid may be reused once the child is collected; -1 makes a second stopMpv() do nothing.
      process.pid = -1;
      return;
    }
    ::poll(nullptr, 0, CONNECT_PAUSE_MS);
  }
  ::kill(process.pid, SIGTERM);
  ::waitpid(process.pid, nullptr, 0);
  process.pid = -1;
}

}  // namespace ks::player
