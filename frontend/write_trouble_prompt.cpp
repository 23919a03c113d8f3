/*
 * Sorts a failed write by its error code into one of two prompts, or throws it on.
 */
#include "frontend/prompts.h"

namespace ks {

void writeTroublePrompt(FrontEnd& frontEnd, const SystemError& error) {
  const int code = error.code();
  if (isMissingFile(code) || code == ERR_DISK_NOT_READY) {
    fileTroublePrompt(frontEnd);
  } else if (code == ERR_WRITE_PROTECTED) {
    writeProtectPrompt(frontEnd);
  } else {
    throw error;
  }
}

}  // namespace ks
