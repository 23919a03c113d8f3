/*
 * Folds case through the platform's ASCII lowering, returning a new string.
 */
#include "presenter/core/fold_case.h"
#include "platform/ascii_case.h"

namespace ks {

std::string foldCase(std::string_view text) {
  return asciiLowered(text);
}

}  // namespace ks
