/*
 * Maps the errno of a failed file call to an ErrorCode and throws it with the path and the
 * operating system's message. writeWhole throws nothing itself: it returns the raw errno, which a
 * caller can hand to raiseOsError together with the path.
 */
#include "platform/dos/os_error.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "platform/dos/dos.h"
#include "platform/error.h"

namespace ks {

int errorCodeFromErrno(int osError, bool writing) {
  switch (osError) {
    case ENOENT: return ERR_FILE_NOT_FOUND;
    case ENOTDIR: return ERR_PATH_NOT_FOUND;
    case EACCES:
    // The same refusal has two codes: 70 for a write, and for a read 75, which isMissingFile
    // treats like a missing file.
    case EPERM: return writing ? ERR_WRITE_PROTECTED : ERR_PATH_ACCESS;
    case EROFS: return ERR_WRITE_PROTECTED;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERR_DISK_FULL;
    case EMFILE:
    case ENFILE: return ERR_TOO_MANY_FILES;
    case EISDIR:
    case ETXTBSY: return ERR_PATH_ACCESS;
    case ENAMETOOLONG:
    case EILSEQ: return ERR_BAD_FILE_NAME;
    case EEXIST: return ERR_FILE_ALREADY_EXISTS;
    case EBADF: return ERR_BAD_FILE_NUMBER;
    case ETIMEDOUT: return ERR_DEVICE_TIMEOUT;
#ifdef ENOMEDIUM
    case ENOMEDIUM: return ERR_DISK_NOT_READY;
#endif
#ifdef EMEDIUMTYPE
    case EMEDIUMTYPE: return ERR_DISK_MEDIA;
#endif
    case ENXIO:
    case ENODEV: return ERR_DEVICE_UNAVAILABLE;
    default: return ERR_DEVICE_IO;
  }
}

void raiseOsError(int osError, bool writing, const std::filesystem::path& path) {
  throw SystemError(errorCodeFromErrno(osError, writing), path.string() + ": " + std::strerror(osError));
}

int writeWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return errno;
    // Without this, a write that keeps taking nothing would repeat forever.
    if (done == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return 0;
}

}  // namespace ks
