/*
 * Turns an error number into a short text by searching one constant table from the top.
 * retryPrompt shows the result under the number.
 */
#include "shared/error_code_names.h"

#include <utility>

#include "platform/error.h"

namespace ks {
namespace {

// The names are string literals, so a view returned from this table stays valid for the whole run.
constexpr std::pair<int, std::string_view> NAMES[] = {
    {ERR_RETURN_WITHOUT_CALL, "return without call"},
    {ERR_ILLEGAL_FUNCTION_CALL, "illegal function call"},
    {ERR_DEVICE_TIMEOUT, "device time-out"},
    {ERR_DEVICE_FAULT, "device fault"},
    {ERR_OUT_OF_PAPER, "out of paper"},
    {ERR_BAD_FILE_NUMBER, "bad file number"},
    {ERR_FILE_NOT_FOUND, "file not found"},
    {ERR_BAD_FILE_MODE, "bad file mode"},
    {ERR_FILE_ALREADY_OPEN, "file already open"},
    {ERR_DEVICE_IO, "device I/O error"},
    {ERR_FILE_ALREADY_EXISTS, "file already exists"},
    {ERR_DISK_FULL, "disk full"},
    {ERR_INPUT_PAST_END, "input past end"},
    {ERR_BAD_RECORD_NUMBER, "bad record number"},
    {ERR_BAD_FILE_NAME, "bad file name"},
    {ERR_TOO_MANY_FILES, "too many files"},
    {ERR_DEVICE_UNAVAILABLE, "device unavailable"},
    {ERR_COMMUNICATION_OVERFLOW, "communication buffer overflow"},
    {ERR_WRITE_PROTECTED, "disk write-protected"},
    {ERR_DISK_NOT_READY, "disk not ready"},
    {ERR_DISK_MEDIA, "disk media error"},
};

}  // namespace

std::string_view errorCodeName(int code) {
  for (const auto& [number, name] : NAMES)
    if (number == code) return name;
  // An unlisted code is not an error: the empty view lets retryPrompt leave out the line in
  // brackets.
  return {};
}

}  // namespace ks
