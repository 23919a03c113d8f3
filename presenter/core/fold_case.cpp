/*
 * Folds a copy by comparing with the ASCII range, independent of the locale.
 */
#include "presenter/core/fold_case.h"

namespace ks {

std::string foldCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

}  // namespace ks
