/*
 * Takes, drops and awaits fcntl locks, and checks that a path still leads to an open file. Each
 * lock call tries the kind owned by the open file first and turns to the process-owned kind on
 * EINVAL. A caller that opened by name locks first and asks stillNamed afterwards, since the name
 * can move before the lock is had.
 */
#include "platform/dos/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/dos/os_error.h"

namespace ks {

bool tryLock(int fd, short type, off_t start, off_t length, const std::filesystem::path& path) {
  // Zeroed whole: the F_OFD calls refuse a request whose l_pid is not 0.
  struct flock request {};
  request.l_type = type;
  request.l_whence = SEEK_SET;
  request.l_start = start;
  request.l_len = length;
  int result = -1;
#ifdef F_OFD_SETLK
  result = ::fcntl(fd, F_OFD_SETLK, &request);
  if (result != 0 && errno == EINVAL) {
    request.l_pid = 0;
    result = ::fcntl(fd, F_SETLK, &request);
  }
#else
  result = ::fcntl(fd, F_SETLK, &request);
#endif
  if (result == 0) return true;
  // POSIX lets a conflict show as EAGAIN or EACCES; an interrupted try counts as not had.
  if (errno == EAGAIN || errno == EACCES || errno == EINTR) return false;
  // A write lock of a file open for reading only: the file cannot be written either.
  raiseOsError(errno == EBADF && type == F_WRLCK ? EROFS : errno, type == F_WRLCK, path);
}

void unlock(int fd, off_t start, off_t length) {
  struct flock request {};
  request.l_type = F_UNLCK;
  request.l_whence = SEEK_SET;
  request.l_start = start;
  request.l_len = length;
#ifdef F_OFD_SETLK
  // Falls back exactly as tryLock does, because neither kind of unlock releases the other kind of
  // lock.
  if (::fcntl(fd, F_OFD_SETLK, &request) == 0 || errno != EINVAL) return;
#endif
  ::fcntl(fd, F_SETLK, &request);
}

void waitForLock(int fd, short type, const std::filesystem::path& path) {
  struct flock request {};
  request.l_type = type;
  request.l_whence = SEEK_SET;
  for (;;) {
    int result = -1;
#ifdef F_OFD_SETLKW
    request.l_pid = 0;
    result = ::fcntl(fd, F_OFD_SETLKW, &request);
    if (result != 0 && errno == EINVAL) result = ::fcntl(fd, F_SETLKW, &request);
#else
    result = ::fcntl(fd, F_SETLKW, &request);
#endif
    if (result == 0) return;
    if (errno == EINTR) continue;
    raiseOsError(errno == EBADF && type == F_WRLCK ? EROFS : errno, type == F_WRLCK, path);
  }
}

bool stillNamed(int fd, const std::filesystem::path& path) {
  struct stat open {};
  struct stat named {};
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

}  // namespace ks
