#include "platform/dos/pair_replacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/dos/file_lock.h"
#include "platform/dos/file_replacement.h"
#include "platform/dos/os_error.h"

namespace ks {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view MARKER_END = ".PAIR";
constexpr std::string_view MARKER_FIRST_LINE = "pair replacement\n";
constexpr std::string_view MARKER_LAST_LINE = "end\n";
constexpr int MOST_TRIES = 64;

fs::path folderOf(const fs::path& file) { return file.parent_path().empty() ? fs::path(".") : file.parent_path(); }

void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void syncFile(FileReplacement& file) {
  if (::fsync(file.fd()) != 0 && errno != EINVAL) {
    const int error = errno;
    file.abandon();
    raiseOsError(error, true, file.target());
  }
}

// A target and the new file that takes its place, both by their names in the folder.
struct Renaming {
  std::string target;
  std::string newFile;
};

std::string markerText(const std::vector<Renaming>& renamings) {
  std::string text(MARKER_FIRST_LINE);
  for (const Renaming& r : renamings) text += r.target + "\t" + r.newFile + "\n";
  return text + std::string(MARKER_LAST_LINE);
}

// The renamings a marker names, in order; nothing for a marker that is not whole (which no
// writer makes: a marker only takes its name once it is on the disk).
std::optional<std::vector<Renaming>> markerRenamings(std::string_view text) {
  if (!text.starts_with(MARKER_FIRST_LINE) || !text.ends_with(MARKER_LAST_LINE)) return std::nullopt;
  text.remove_prefix(MARKER_FIRST_LINE.size());
  text.remove_suffix(MARKER_LAST_LINE.size());
  std::vector<Renaming> renamings;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    const std::size_t tab = line.find('\t');
    if (end == std::string_view::npos || tab == std::string_view::npos) return std::nullopt;
    const std::string target(line.substr(0, tab));
    const std::string newFile(line.substr(tab + 1));
    // Names in the folder only: a marker never reaches outside it.
    for (const std::string& name : {target, newFile})
      if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return std::nullopt;
    renamings.push_back({target, newFile});
    text.remove_prefix(end + 1);
  }
  return renamings;
}

std::string readAll(int fd) {
  std::string text;
  char buffer[512];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

// The marker of a writer at work: made under a name of its own (so that it is whole before
// anyone sees it), then given the marker's name only where there is no marker yet; held locked
// until the writer is done.
class Marker {
 public:
  Marker(const fs::path& path, const std::string& text, const fs::path& first) : path_(path) {
    for (int attempt = 0;; ++attempt) {
      // A marker that stays whatever is done (one this user may not open) is reported.
      if (attempt == MOST_TRIES) raiseOsError(EEXIST, true, path_);
      file_.emplace(path_);
      file_->write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
      syncFile(*file_);
      if (::link(file_->newFile().c_str(), path_.c_str()) == 0) break;
      const int error = errno;
      file_.reset();
      if (error != EEXIST) raiseOsError(error, true, path_);
      // Another writer of the pair is at work, or was stopped: its turn first.
      PairReplacement::finish(first);
    }
    syncFolder(folderOf(path_));
  }
  Marker(const Marker&) = delete;
  Marker& operator=(const Marker&) = delete;
  // The marker's name goes only when the pair is done: a writer that failed half way leaves it.
  void done() {
    if (stillNamed(file_->fd(), path_)) ::unlink(path_.c_str());
  }

 private:
  fs::path path_;
  std::optional<FileReplacement> file_;  // its own name goes, and its lock, with it
};

}  // namespace

fs::path PairReplacement::markerOf(const fs::path& first) {
  return first.parent_path() / ("." + asciiUppered(first.filename().string()) + std::string(MARKER_END));
}

void PairReplacement::finish(const fs::path& first) {
  const fs::path marker = markerOf(first);
  const fs::path folder = folderOf(first);
  for (;;) {
    const int fd = ::open(marker.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    // No marker, or one in a folder that cannot be written: nothing can be done here.
    if (fd < 0) return;
    try {
      waitForLock(fd, F_WRLCK, marker);
    } catch (...) {
      ::close(fd);
      throw;
    }
    // Finished meanwhile by whoever held it, or made again by a writer that came after.
    if (!stillNamed(fd, marker)) {
      ::close(fd);
      continue;
    }
    const std::optional<std::vector<Renaming>> renamings = markerRenamings(readAll(fd));
    for (const Renaming& r : renamings.value_or(std::vector<Renaming>{})) {
      const fs::path newFile = folder / r.newFile;
      if (::access(newFile.c_str(), F_OK) != 0) continue;  // renamed before the writer stopped
      if (std::rename(newFile.c_str(), (folder / r.target).c_str()) != 0) {
        const int error = errno;
        ::close(fd);
        raiseOsError(error, true, folder / r.target);
      }
    }
    syncFolder(folder);
    ::unlink(marker.c_str());
    ::close(fd);
    return;
  }
}

void PairReplacement::replace(const fs::path& first, std::span<const std::uint8_t> firstBytes, const fs::path& second,
                              std::span<const std::uint8_t> secondBytes) {
  finish(first);
  FileReplacement firstFile(first);
  FileReplacement secondFile(second);
  firstFile.write(firstBytes);
  secondFile.write(secondBytes);
  syncFile(firstFile);
  syncFile(secondFile);
  const std::vector<Renaming> renamings = {{second.filename().string(), secondFile.newFile().filename().string()},
                                           {first.filename().string(), firstFile.newFile().filename().string()}};
  Marker marker(markerOf(first), markerText(renamings), first);
  try {
    secondFile.renameKeepingOnFailure();
  } catch (...) {
    // Nothing renamed yet: the old pair stays, and the new files go.
    ::unlink(secondFile.newFile().c_str());
    marker.done();
    throw;
  }
  // A failure here leaves the marker: the next opener renames the first file into place.
  firstFile.renameKeepingOnFailure();
  syncFolder(folderOf(first));
  marker.done();
}

}  // namespace ks
