#pragma once
// A digitised disc played in mpv, which follows the simulated player through its JSON IPC
// socket: a search seeks to frame / 29.97 seconds, play and pause are mpv's pause, the sound
// channels its mute and a pan filter.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "tools/player/disc_player.h"

namespace ks::player {

constexpr double DISC_FRAMES_A_SECOND = 29.97;

class MpvLink : public DiscFollower {
 public:
  // Connects to an IPC socket that is listening already (false when none answers).
  bool connect(const std::filesystem::path& socket);
  ~MpvLink() override;
  MpvLink() = default;
  MpvLink(const MpvLink&) = delete;
  MpvLink& operator=(const MpvLink&) = delete;

  void seek(int frame) override;
  void play() override;
  void pause() override;
  void sound(Sound sound) override;
  void quit();

  bool connected() const { return fd_ >= 0; }
  // The descriptor to poll for mpv's replies and events, which are read and dropped.
  int descriptor() const { return fd_; }
  void drain();

 private:
  void send(std::string_view json);
  int fd_ = -1;
};

// mpv started on the file, paused at its start, with its IPC socket at `socket`; nothing when
// mpv cannot be started. The link is connected once mpv listens (it waits up to five seconds).
struct MpvProcess {
  pid_t pid = -1;
  std::filesystem::path socket;
};
std::optional<MpvProcess> startMpv(const std::filesystem::path& video, const std::filesystem::path& socket,
                                   MpvLink& link);
void stopMpv(MpvProcess& process, MpvLink& link);

}  // namespace ks::player
