#pragma once
// Files written whole: the new bytes go to a file of this writer's own beside the old one, which
// is renamed over the old one once it is whole on the disk. A reader finds the old bytes or the
// new ones, never half of each, and a writer killed half way leaves the old file.
//
// The new file is named after the old one, with a dot in front and this writer's mark behind
// (.VARS.host-4711-0.new): no DOS name reaches it, and no two writers share it, so machines that
// replace one file of a shared folder at the same moment each write a file of their own, and the
// name is always one writer's whole file. The writer holds a lock of its new file until it has
// been renamed; the lock dies with its process (on this machine, or over NFS on the server after
// the client is gone), so a new file that nobody holds was left by a writer that was killed. The
// next replacement of that file, or a program's start, takes such leftovers away; a new file that
// another machine is writing at that moment stays.
#include <cstdint>
#include <filesystem>
#include <span>

namespace ks {

class FileReplacement {
 public:
  // Takes away what dead writers of target left, then creates this writer's new file beside it
  // with the old file's permission bits (the usual ones for a new target). Raises the system's
  // code (70 for a folder that cannot be written, 71, 61 ...).
  explicit FileReplacement(std::filesystem::path target);
  ~FileReplacement();  // not committed: the new file goes, the old one stays
  FileReplacement(FileReplacement&& other) noexcept;
  FileReplacement& operator=(FileReplacement&&) = delete;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  int fd() const { return fd_; }
  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& newFile() const { return newFile_; }
  // The bytes at the end of the new file; raises 61 (disk full), 70, 57. After a failed write
  // the replacement can only be given up.
  void write(std::span<const std::uint8_t> bytes);
  // The new file takes the target's name. Durable: the data and then the folder's new entry are
  // on the disk before this returns (a file that may be lost in a power cut, as the BIOS data
  // area is, skips that). Raises as write does; the old file stays then.
  void commit(bool durable = true);
  // As commit without durable, for a writer that renames several new files in turn and has
  // written down where they are: a rename that fails leaves the new file on the disk under its
  // own name (no longer held) for whoever finishes the work, instead of taking it away.
  void renameKeepingOnFailure();
  void abandon();  // the new file goes; the old one stays

  // The whole of it in one call: a new file holding bytes, committed over target.
  static void replaceWhole(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                           bool durable = true);

  // Takes away what writers of target that were killed before they were done left beside it, in
  // any spelling of its name; a new file being written now (its writer holds it) stays, and so
  // does anything that is not a plain file. Raises nothing: a folder that cannot be read or
  // written keeps them for the next time.
  static void removeLeftovers(const std::filesystem::path& target);
  // Whether a folder entry is a new file of some writer of target (in any spelling of its name).
  static bool isNewFileOf(const std::filesystem::path& target, const std::string& entry);

 private:
  std::filesystem::path target_;
  std::filesystem::path newFile_;
  int fd_ = -1;
};

}  // namespace ks
