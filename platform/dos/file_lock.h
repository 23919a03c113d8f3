#pragma once
// Byte-range locks of an open file (fcntl), which NFS and SMB carry to the server: the record
// locks of random files, and the lock a writer holds of the new file it is writing.
#include <sys/types.h>

#include <filesystem>

namespace ks {

// One try at a lock of the open file: F_OFD_SETLK, owned by the open file and not the process,
// so that two files open in one program (threads, the tests' many PCs) exclude each other as two
// machines do; the older process-owned lock where the system has no such kind. A length of 0
// reaches to the end of the file, however long it grows. True when it was had, false when
// someone else holds it; raises for any other error.
bool tryLock(int fd, short type, off_t start, off_t length, const std::filesystem::path& path);
void unlock(int fd, off_t start, off_t length);
// The lock of the whole file, waited for while someone else holds it; raises for any error.
void waitForLock(int fd, short type, const std::filesystem::path& path);
// The name still names the file open here: nobody has taken it away or renamed another file to
// it meanwhile.
bool stillNamed(int fd, const std::filesystem::path& path);

}  // namespace ks
