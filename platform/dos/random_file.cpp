/*
 * Reads, writes and locks fixed-length records of one file, numbered from 1. Record numbers become
 * byte offsets through offsetOf, and the transfers run through readAt and pwrite, which leave the
 * file position alone. Reading and writing take no lock themselves; a caller that shares the file
 * holds a RecordLock around them. That lock borrows the file's descriptor, so it has to be
 * released before the RandomFile closes it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <thread>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/dos/file_lock.h"
#include "platform/dos/os_error.h"
#include "platform/error.h"

namespace ks {
namespace {

constexpr int MAX_RECORD_LENGTH = 32767;
constexpr long MAX_RECORD = 16777215;

// A course diskette may be write-protected: such a file still opens, for reading only.
int openRecords(const std::filesystem::path& path, bool writeProtected) {
  if (writeProtected) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) return fd;
    // A missing file would have to be made on the protected diskette.
    raiseOsError(errno == ENOENT ? EROFS : errno, true, path);
  }
  // O_CREAT makes a missing file, so opening for writing never reports ENOENT merely because the
  // file is new.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd >= 0) return fd;
  int error = errno;
  if (error == EACCES || error == EROFS || error == EPERM) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) return fd;
    // If the second open finds no file, the first error stays: it tells why the file could not be
    // made.
    if (errno != ENOENT) error = errno;
  }
  raiseOsError(error, true, path);
}

// Record 3 of length 128 starts at byte 256. The cast comes before the multiplication because the
// highest record at the greatest length starts near 5.5e11, past 32 bits.
off_t offsetOf(long record, int length) {
  if (record < 1 || record > MAX_RECORD) throw SystemError(ERR_BAD_RECORD_NUMBER, "record " + std::to_string(record));
  return static_cast<off_t>(record - 1) * length;
}

}  // namespace

RecordLock& RecordLock::operator=(RecordLock&& other) noexcept {
  if (this != &other) {
    // The lock held so far is dropped before the other's is taken over; the other is left with -1,
    // so its own release does nothing.
    release();
    fd_ = std::exchange(other.fd_, -1);
    start_ = other.start_;
    length_ = other.length_;
  }
  return *this;
}

void RecordLock::release() {
  if (fd_ < 0) return;
  unlock(fd_, static_cast<off_t>(start_), static_cast<off_t>(length_));
  fd_ = -1;
}

RandomFile::RandomFile(std::filesystem::path path, int recordLength, bool writeProtected)
    : path_(std::move(path)), recordLength_(recordLength), writeProtected_(writeProtected) {
  // Checked before the open, so a bad length creates no file, and recordCount never divides by
  // zero.
  if (recordLength_ < 1 || recordLength_ > MAX_RECORD_LENGTH) throw SystemError(ERR_ILLEGAL_FUNCTION_CALL, "record length");
  fd_ = openRecords(path_, writeProtected_);
}

RandomFile::~RandomFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::vector<std::uint8_t> RandomFile::read(long record) { return readRecords(record, 1); }

std::vector<std::uint8_t> RandomFile::readRecords(long record, long count) {
  // A count of 0 or less gives an empty result, though the record number is still checked.
  const std::size_t length = static_cast<std::size_t>(recordLength_) * static_cast<std::size_t>(std::max(count, 0L));
  std::vector<std::uint8_t> bytes = readAt(offsetOf(record, recordLength_), static_cast<long long>(length));
  bytes.resize(length, 0);  // past the end: the rest is zero, as the PC gave it
  return bytes;
}

void RandomFile::write(long record, std::span<const std::uint8_t> bytes) {
  const off_t offset = offsetOf(record, recordLength_);
  if (writeProtected_) raiseOsError(EROFS, true, path_);
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(recordLength_), 0);
  std::copy_n(bytes.begin(), std::min(bytes.size(), buffer.size()), buffer.begin());
  // What the record held, and where the file ended, to put back when the write cannot be
  // finished: a full disk must not leave part of a record behind.
  const long long oldLength = byteLength();
  // Only the bytes that exist are saved: with 128-byte records in a 300-byte file, record 3 has
  // 44, and a record wholly past the end has none.
  const std::vector<std::uint8_t> old = readAt(offset, std::clamp<long long>(oldLength - offset, 0, recordLength_));
  std::size_t put = 0;
  while (put < buffer.size()) {
    ssize_t done = ::pwrite(fd_, buffer.data() + put, buffer.size() - put, offset + static_cast<off_t>(put));
    if (done < 0 && errno == EINTR) continue;
    if (done > 0) {
      put += static_cast<std::size_t>(done);
      continue;
    }
    // A write that takes nothing counts as a full disk, or the loop would never end. EBADF means
    // openRecords fell back to reading only, which writeProtected_ does not show.
    const int error = done == 0 ? ENOSPC : (errno == EBADF ? EROFS : errno);
    if (put > 0) putBack(offset, old, oldLength);
    raiseOsError(error, true, path_);
  }
}

void RandomFile::putBack(long long offset, std::span<const std::uint8_t> old, long long oldLength) {
  // Best done: the error that made it needed is the one reported.
  for (std::size_t put = 0; put < old.size();) {
    const ssize_t done = ::pwrite(fd_, old.data() + put, old.size() - put, static_cast<off_t>(offset) + static_cast<off_t>(put));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) break;
    put += static_cast<std::size_t>(done);
  }
  // Cuts the file back only if the record reached past the old end: record 3 above ends at 384, so
  // the length returns to 300.
  if (offset + recordLength_ > oldLength && ::ftruncate(fd_, static_cast<off_t>(oldLength)) != 0) return;
}

void RandomFile::truncate(long long length) {
  if (writeProtected_) raiseOsError(EROFS, true, path_);
  int result;
  do {
    result = ::ftruncate(fd_, static_cast<off_t>(length));
  } while (result != 0 && errno == EINTR);
  // A descriptor open for reading only can give either EBADF or EINVAL here, so both are reported
  // as write protection.
  if (result != 0) raiseOsError(errno == EBADF || errno == EINVAL ? EROFS : errno, true, path_);
}

std::vector<std::uint8_t> RandomFile::readAt(long long offset, long long count) const {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max(0LL, count)));
  std::size_t got = 0;
  while (got < bytes.size()) {
    ssize_t done = ::pread(fd_, bytes.data() + got, bytes.size() - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) raiseOsError(errno, false, path_);
    // Zero bytes is the end of the file; the result is then shortened to what was read, and
    // readRecords does the zero filling.
    if (done == 0) break;
    got += static_cast<std::size_t>(done);
  }
  bytes.resize(got);
  return bytes;
}

long RandomFile::recordCount() const {
  // Rounds up, so a partial last record counts: 300 bytes in records of 128 give 3, and an empty
  // file gives 0.
  return static_cast<long>((byteLength() + recordLength_ - 1) / recordLength_);
}

long long RandomFile::byteLength() const {
  struct stat info {};
  if (fstat(fd_, &info) != 0) raiseOsError(errno, false, path_);
  return static_cast<long long>(info.st_size);
}

void RandomFile::sync() {
  if (fsync(fd_) != 0 && errno != EINVAL && errno != EBADF) raiseOsError(errno, true, path_);
}

}  // namespace ks

namespace ks {

std::vector<std::uint8_t> RandomFile::readAll() const { return readAt(0, byteLength()); }

// Waits with growing pauses (1 ms to 50 ms) on the real clock: the other holder is another
// program, perhaps on another machine, whatever clock this PC keeps.
RecordLock RandomFile::lock(long record, LockKind kind, long count, const std::function<void()>& waiting) {
  const off_t start = offsetOf(record, recordLength_);
  // At least one record is locked: a length of 0 would mean everything to the end of the file.
  const off_t length = static_cast<off_t>(std::max(1L, count)) * recordLength_;
  const bool exclusive = kind == LockKind::Exclusive;
  if (exclusive && writeProtected_) raiseOsError(EROFS, true, path_);
  const short type = exclusive ? F_WRLCK : F_RDLCK;
  const auto deadline = std::chrono::steady_clock::now() + lockPatience_;
  std::chrono::milliseconds pause{1};
  bool told = false;
  // The first try comes before any look at the deadline, so a free record is had even with no
  // patience left. The waiting callback runs once at most, after the first refusal.
  while (!tryLock(fd_, type, start, length, path_)) {
    if (!told && waiting) waiting();
    told = true;
    if (std::chrono::steady_clock::now() >= deadline)
      throw RecordLocked(path_.string() + ": record " + std::to_string(record) + " is locked by another program");
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
  return RecordLock(fd_, start, length);
}

bool RandomFile::stillNamed() const {
  struct stat open {};
  struct stat named {};
  // Follows symbolic links, unlike the free stillNamed, because openRecords follows them too; a
  // name that is gone gives false.
  if (fstat(fd_, &open) != 0 || ::stat(path_.c_str(), &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace ks
