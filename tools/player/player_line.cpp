/*
 * Opens a pseudo-terminal pair, holds both ends for the life of the object and publishes the far
 * end through a symbolic link. The link's target is the device name stored by the constructor. The
 * destructor withdraws the link before it closes the descriptors.
 */
#include "tools/player/player_line.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace ks::player {
namespace {

[[noreturn]] void failed(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

}  // namespace

PlayerLine::PlayerLine() {
  // O_NONBLOCK makes a read from an empty line return at once with EAGAIN instead of waiting.
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0) failed("no pseudo-terminal");
  // The far end cannot be opened until it has been granted and unlocked, so this precedes the open
  // below.
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) failed("pseudo-terminal");
  char name[256];
  if (::ptsname_r(master_, name, sizeof name) != 0) failed("pseudo-terminal name");
  device_ = name;
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) failed(device_);
  termios line{};
  if (::tcgetattr(slave_, &line) == 0) {
    ::cfmakeraw(&line);
    ::tcsetattr(slave_, TCSANOW, &line);
  }
}

PlayerLine::~PlayerLine() {
  if (!link_.empty()) {
    std::error_code ec;
    // Only our own link: another player may have taken the name since.
    if (std::filesystem::read_symlink(link_, ec) == device_) std::filesystem::remove(link_, ec);
  }
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

void PlayerLine::linkAt(const std::filesystem::path& link) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(link, ec);
  // The link itself is examined, not its target, so a dangling link left by an earlier player
  // passes and is replaced.
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_symlink(status)) {
    throw std::runtime_error(link.string() + " is not a link of the player's: it is left alone");
  }
  // Made beside it and renamed over it, so the presenter finds the old link or the new one.
  const std::filesystem::path fresh = link.string() + ".new";
  // A leftover ".new" would make create_symlink fail.
  std::filesystem::remove(fresh, ec);
  std::filesystem::create_symlink(device_, fresh);
  std::filesystem::rename(fresh, link);
  // Recorded only after the rename, so the destructor never looks for a link that was not made.
  link_ = link;
}

}  // namespace ks::player
