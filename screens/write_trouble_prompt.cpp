/*
 * Chooses the prompt that suits a failed write's error code; returning leaves the second attempt
 * to the caller.
 */
#include "screens/prompts.h"

namespace ks {

void writeTroublePrompt(Screens& screens, const SystemError& error) {
  const int code = error.code();
  if (isMissingFile(code) || code == ERR_DISK_NOT_READY) {
    fileTroublePrompt(screens);
  } else if (code == ERR_WRITE_PROTECTED) {
    writeProtectPrompt(screens);
  } else {
    throw error;
  }
}

}  // namespace ks
