#pragma once
// Turning a failed system call into the system's ErrorCode, for the file services.
#include <filesystem>
#include <string>
#include <string_view>

namespace ks {

// Raises the SystemError for the operating system's error number.
[[noreturn]] void raiseOsError(int osError, bool writing, const std::filesystem::path& path);

// Writes all of the bytes at the file's position, going on after interruptions and short writes:
// 0, or the error number of the write that failed (ENOSPC for a write that took nothing).
int writeWhole(int fd, std::string_view bytes);

}  // namespace ks
