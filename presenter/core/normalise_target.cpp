/*
 * Puts a branch target into the form labels are compared in: blanks dropped, case folded, a
 * leading '!' removed.
 */
#include "presenter/core/fold_case.h"
#include "presenter/core/presenter.h"

namespace ks {

namespace {

std::string withoutBlanksFolded(std::string_view target) {
  std::string label;
  for (char c : target)
    if (c != ' ') label += c;
  return foldCase(label);
}

// Takes off one mark only: "!!a" becomes "!a".
bool dropSkipMark(std::string& label) {
  if (label.empty() || label.front() != '!') return false;
  label.erase(0, 1);
  return true;
}

}  // namespace

std::string normaliseTarget(Presenter& p, std::string_view target) {
  std::string label = withoutBlanksFolded(target);
  // Assigned on every call, so a target without the mark turns off an earlier skip.
  p.continuePrompt.skipContinue = dropSkipMark(label);
  return label;
}

std::string targetForm(std::string_view target) {
  std::string label = withoutBlanksFolded(target);
  dropSkipMark(label);
  return label;
}

}  // namespace ks
