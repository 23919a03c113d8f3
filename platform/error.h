#pragma once
// The system's error numbers. Every file, device and console operation raises them as a
// SystemError; a handler is a try around the guarded operation that looks at the code.
#include <stdexcept>
#include <string>

namespace ks {

enum ErrorCode : int {
  ERR_RETURN_WITHOUT_CALL = 3,
  ERR_ILLEGAL_FUNCTION_CALL = 5,
  ERR_OVERFLOW = 6,
  ERR_DEVICE_TIMEOUT = 24,
  ERR_DEVICE_FAULT = 25,
  ERR_OUT_OF_PAPER = 27,
  ERR_BAD_FILE_NUMBER = 52,
  ERR_FILE_NOT_FOUND = 53,
  ERR_BAD_FILE_MODE = 54,
  ERR_FILE_ALREADY_OPEN = 55,
  ERR_DEVICE_IO = 57,
  ERR_FILE_ALREADY_EXISTS = 58,
  ERR_DISK_FULL = 61,
  ERR_INPUT_PAST_END = 62,
  ERR_BAD_RECORD_NUMBER = 63,
  ERR_BAD_FILE_NAME = 64,
  ERR_TOO_MANY_FILES = 67,
  ERR_DEVICE_UNAVAILABLE = 68,
  ERR_COMMUNICATION_OVERFLOW = 69,
  ERR_WRITE_PROTECTED = 70,
  ERR_DISK_NOT_READY = 71,
  ERR_DISK_MEDIA = 72,
  ERR_PATH_ACCESS = 75,
  ERR_PATH_NOT_FOUND = 76,
};

// Every code above, in order: the manual's error list has an entry for each (a test holds the
// two together), so a new code goes here and there too.
inline constexpr int ERROR_CODES[] = {
    ERR_RETURN_WITHOUT_CALL, ERR_ILLEGAL_FUNCTION_CALL, ERR_OVERFLOW, ERR_DEVICE_TIMEOUT, ERR_DEVICE_FAULT,
    ERR_OUT_OF_PAPER, ERR_BAD_FILE_NUMBER, ERR_FILE_NOT_FOUND, ERR_BAD_FILE_MODE, ERR_FILE_ALREADY_OPEN,
    ERR_DEVICE_IO, ERR_FILE_ALREADY_EXISTS, ERR_DISK_FULL, ERR_INPUT_PAST_END, ERR_BAD_RECORD_NUMBER,
    ERR_BAD_FILE_NAME, ERR_TOO_MANY_FILES, ERR_DEVICE_UNAVAILABLE, ERR_COMMUNICATION_OVERFLOW, ERR_WRITE_PROTECTED,
    ERR_DISK_NOT_READY, ERR_DISK_MEDIA, ERR_PATH_ACCESS, ERR_PATH_NOT_FOUND,
};

class SystemError : public std::runtime_error {
 public:
  explicit SystemError(int code, std::string detail = {})
      : std::runtime_error("error " + std::to_string(code) + (detail.empty() ? "" : ": " + detail)),
        code_(code) {}
  int code() const noexcept { return code_; }

 private:
  int code_;
};

// Missing-file handlers treat 75 and 76 like 53.
constexpr bool isMissingFile(int code) {
  return code == ERR_FILE_NOT_FOUND || code == ERR_PATH_ACCESS || code == ERR_PATH_NOT_FOUND;
}

}  // namespace ks
