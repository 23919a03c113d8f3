#include "platform/dos/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/dos/file_lock.h"
#include "platform/dos/os_error.h"
#include "platform/ascii_case.h"

namespace ks {
namespace {

constexpr std::string_view NEW_FILE_END = ".NEW";  // compared in upper case
constexpr int MOST_TRIES = 64;  // new names tried before a folder that keeps refusing is reported
constexpr std::size_t MOST_HOST_CHARACTERS = 32;

std::string upperCase(std::string_view text) {
  return asciiUppered(text);
}

// This machine's name as it may stand in a file name: letters, digits and '-' only (never a dot,
// which ends the mark).
std::string hostMark() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "host";
  std::string mark;
  for (const char* c = name; *c != '\0' && mark.size() < MOST_HOST_CHARACTERS; ++c) {
    const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '-';
    mark += plain ? *c : '_';
  }
  return mark;
}

// The permission bits the new file must keep: the old file's, so the umask does not narrow what
// it allowed; none for a target not there yet (the usual bits, narrowed by the umask).
std::optional<mode_t> oldMode(const std::filesystem::path& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  return std::nullopt;
}

// A new file nobody holds any more, which a killed writer left: taken under a lock of its own,
// so that a writer that is only starting, or one that has just renamed its file into place,
// keeps it.
void removeIfDead(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  try {
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && tryLock(fd, F_RDLCK, 0, 0, path) && stillNamed(fd, path))
      ::unlink(path.c_str());
  } catch (const std::exception&) {
    // A file that cannot be locked is left as it is.
  }
  ::close(fd);
}

}  // namespace

bool FileReplacement::isNewFileOf(const std::filesystem::path& target, const std::string& entry) {
  const std::string name = upperCase(entry);
  const std::string front = "." + upperCase(target.filename().string()) + ".";
  if (name.size() < front.size() + NEW_FILE_END.size() - 1 || !name.starts_with(front) || !name.ends_with(NEW_FILE_END))
    return false;
  // ".VARS.NEW": the one name every writer used before writers had marks of their own.
  if (name.size() == front.size() + NEW_FILE_END.size() - 1) return true;
  const std::string_view mark = std::string_view(name).substr(front.size(), name.size() - front.size() - NEW_FILE_END.size());
  return !mark.empty() && mark.find('.') == std::string_view::npos;
}

void FileReplacement::removeLeftovers(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return;
  std::vector<std::filesystem::path> found;
  for (auto it = entries; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) break;
    if (isNewFileOf(target, it->path().filename().string())) found.push_back(it->path());
  }
  for (const std::filesystem::path& leftover : found) removeIfDead(leftover);
}

FileReplacement::FileReplacement(std::filesystem::path target) : target_(std::move(target)) {
  removeLeftovers(target_);
  const std::optional<mode_t> mode = oldMode(target_);
  const std::string front = "." + target_.filename().string() + "." + hostMark() + "-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < MOST_TRIES; ++attempt) {
    std::filesystem::path path = target_.parent_path() / (front + std::to_string(attempt) + ".new");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode.value_or(0666));
    if (fd < 0 && errno == EEXIST) continue;  // a writer of this program, or a dead one of this number
    if (fd < 0) raiseOsError(errno, true, target_);
    // Held from before the first byte: another writer's clean-up that came between the creation
    // and the lock took the file away (or holds it for that), and a fresh name is tried.
    bool held = false;
    try {
      held = tryLock(fd, F_WRLCK, 0, 0, path) && stillNamed(fd, path);
    } catch (...) {
      ::close(fd);
      ::unlink(path.c_str());
      throw;
    }
    if (!held) {
      ::close(fd);
      continue;
    }
    if (mode) ::fchmod(fd, *mode);
    fd_ = fd;
    newFile_ = std::move(path);
    return;
  }
  raiseOsError(EEXIST, true, target_);
}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : target_(std::move(other.target_)), newFile_(std::move(other.newFile_)), fd_(std::exchange(other.fd_, -1)) {}

FileReplacement::~FileReplacement() { abandon(); }

void FileReplacement::abandon() {
  if (fd_ < 0) return;
  ::unlink(newFile_.c_str());
  ::close(fd_);
  fd_ = -1;
}

void FileReplacement::replaceWhole(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                                   bool durable) {
  FileReplacement replacement(target);
  replacement.write(bytes);
  replacement.commit(durable);
}

void FileReplacement::write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) raiseOsError(EBADF, true, target_);
  if (const int error = writeWhole(fd_, {reinterpret_cast<const char*>(bytes.data()), bytes.size()})) {
    abandon();
    raiseOsError(error, true, target_);
  }
}

void FileReplacement::renameKeepingOnFailure() {
  if (fd_ < 0) raiseOsError(EBADF, true, target_);
  const bool renamed = std::rename(newFile_.c_str(), target_.c_str()) == 0;
  const int error = errno;
  ::close(fd_);
  fd_ = -1;
  if (!renamed) raiseOsError(error, true, target_);
}

void FileReplacement::commit(bool durable) {
  if (fd_ < 0) raiseOsError(EBADF, true, target_);
  int error = 0;
  if (durable && ::fsync(fd_) != 0 && errno != EINVAL) error = errno;
  // Renamed while the lock is still held, so no clean-up takes the file in between.
  if (!error && std::rename(newFile_.c_str(), target_.c_str()) != 0) error = errno;
  if (error) {
    abandon();
    raiseOsError(error, true, target_);
  }
  ::close(fd_);
  fd_ = -1;
  if (!durable) return;
  // The new name is on the disk too, not only the data.
  const std::filesystem::path folder = target_.parent_path().empty() ? "." : target_.parent_path();
  const int entry = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (entry >= 0) {
    ::fsync(entry);
    ::close(entry);
  }
}

}  // namespace ks
