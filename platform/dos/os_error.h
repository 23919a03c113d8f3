#pragma once
// Turning a failed system call into the system's ErrorCode, for the file services.
#include <filesystem>
#include <string>

namespace ks {

// Raises the SystemError for the operating system's error number.
[[noreturn]] void raiseOsError(int osError, bool writing, const std::filesystem::path& path);

}  // namespace ks
