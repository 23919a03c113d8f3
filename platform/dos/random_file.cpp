#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/dos/dos.h"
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
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd >= 0) return fd;
  int error = errno;
  if (error == EACCES || error == EROFS || error == EPERM) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) return fd;
    if (errno != ENOENT) error = errno;
  }
  raiseOsError(error, true, path);
}

off_t offsetOf(long record, int length) {
  if (record < 1 || record > MAX_RECORD) throw SystemError(ERR_BAD_RECORD_NUMBER, "record " + std::to_string(record));
  return static_cast<off_t>(record - 1) * length;
}

}  // namespace

RandomFile::RandomFile(std::filesystem::path path, int recordLength, bool writeProtected)
    : path_(std::move(path)), recordLength_(recordLength), writeProtected_(writeProtected) {
  if (recordLength_ < 1 || recordLength_ > MAX_RECORD_LENGTH) throw SystemError(ERR_ILLEGAL_FUNCTION_CALL, "record length");
  fd_ = openRecords(path_, writeProtected_);
}

RandomFile::~RandomFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::vector<std::uint8_t> RandomFile::read(long record) {
  off_t offset = offsetOf(record, recordLength_);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(recordLength_), 0);
  std::size_t got = 0;
  while (got < bytes.size()) {
    ssize_t done = ::pread(fd_, bytes.data() + got, bytes.size() - got, offset + static_cast<off_t>(got));
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) raiseOsError(errno, false, path_);
    if (done == 0) break;  // past the end: the rest stays zero, as the PC gave it
    got += static_cast<std::size_t>(done);
  }
  return bytes;
}

void RandomFile::write(long record, std::span<const std::uint8_t> bytes) {
  off_t offset = offsetOf(record, recordLength_);
  if (writeProtected_) raiseOsError(EROFS, true, path_);
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(recordLength_), 0);
  std::copy_n(bytes.begin(), std::min(bytes.size(), buffer.size()), buffer.begin());
  std::size_t put = 0;
  while (put < buffer.size()) {
    ssize_t done = ::pwrite(fd_, buffer.data() + put, buffer.size() - put, offset + static_cast<off_t>(put));
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) raiseOsError(errno == EBADF ? EROFS : errno, true, path_);
    if (done == 0) raiseOsError(ENOSPC, true, path_);
    put += static_cast<std::size_t>(done);
  }
}

long RandomFile::recordCount() const {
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
