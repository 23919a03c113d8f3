#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/number_format.h"
#include "platform/dos/os_error.h"
#include "platform/error.h"

namespace ks {
namespace {

constexpr char END_OF_FILE = 0x1A;
constexpr std::string_view LINE_END = "\r\n";

// The file's old closing 1Ah bytes go, so that appended lines are not hidden behind them.
void dropEndOfFile(int fd, const std::filesystem::path& path) {
  struct stat info {};
  if (fstat(fd, &info) != 0) raiseOsError(errno, true, path);
  off_t size = info.st_size;
  char last = 0;
  while (size > 0 && pread(fd, &last, 1, size - 1) == 1 && last == END_OF_FILE) --size;
  if (size != info.st_size && ftruncate(fd, size) != 0) raiseOsError(errno, true, path);
  if (lseek(fd, 0, SEEK_END) < 0) raiseOsError(errno, true, path);
}

int openForAppend(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) raiseOsError(errno, true, path);
  try {
    dropEndOfFile(fd, path);
  } catch (...) {
    ::close(fd);
    throw;
  }
  return fd;
}

// Opening for output says at once that the old file cannot be replaced, as the PC did: a
// read-only file raises 70 here, not when the new one is closed.
void checkReplaceable(const std::filesystem::path& path) {
  const int old = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (old >= 0) {
    ::close(old);
  } else if (errno != ENOENT) {
    raiseOsError(errno, true, path);
  }
}

std::string fieldText(const Field& item) {
  if (const auto* text = std::get_if<std::string>(&item)) return "\"" + *text + "\"";
  return decimalText(std::get<double>(item));
}

}  // namespace

FieldWriter::FieldWriter(std::filesystem::path path, bool append) : path_(std::move(path)), append_(append) {
  if (append_) {
    fd_ = openForAppend(path_);
    return;
  }
  checkReplaceable(path_);
  replacement_.emplace(path_);
  fd_ = replacement_->fd();
}

FieldWriter::~FieldWriter() {
  try {
    close();
  } catch (...) {
    // A destructor cannot report; the caller who cares closes the file itself.
  }
}

void FieldWriter::put(std::string_view bytes) {
  if (closed_) throw SystemError(ERR_BAD_FILE_NUMBER, "file closed");
  if (int error = writeWhole(fd_, bytes)) {
    failed_ = true;
    raiseOsError(error, true, path_);
  }
}

void FieldWriter::write(std::span<const Field> items) {
  std::string line;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line += ',';
    line += fieldText(items[i]);
  }
  line += LINE_END;
  put(line);
}

void FieldWriter::writeLine(std::string_view raw) {
  std::string line(raw);
  line += LINE_END;
  put(line);
}

void FieldWriter::sync() {
  if (closed_) throw SystemError(ERR_BAD_FILE_NUMBER, "file closed");
  if (fdatasync(fd_) != 0 && errno != EINVAL) {
    failed_ = true;
    raiseOsError(errno, true, path_);
  }
}

void FieldWriter::close() {
  if (closed_) return;
  closed_ = true;
  int error = failed_ ? 0 : writeWhole(fd_, std::string_view(&END_OF_FILE, 1));
  if (replacement_) {
    fd_ = -1;
    // A failed write keeps the old file: the new one goes with the replacement.
    if (failed_ || error) replacement_->abandon();
    else replacement_->commit();
    replacement_.reset();
  } else {
    if (!failed_ && !error && fsync(fd_) != 0 && errno != EINVAL) error = errno;
    if (::close(fd_) != 0 && !failed_ && !error) error = errno;
    fd_ = -1;
  }
  if (error) raiseOsError(error, true, path_);
}

}  // namespace ks
