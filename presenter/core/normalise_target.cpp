#include "presenter/core/fold_case.h"
#include "presenter/core/presenter.h"

namespace ks {

std::string normaliseTarget(Presenter& p, std::string_view target) {
  p.continuePrompt.skipContinue = false;
  std::string label;
  for (char c : target)
    if (c != ' ') label += c;
  label = foldCase(label);
  if (!label.empty() && label.front() == '!') {
    p.continuePrompt.skipContinue = true;
    label.erase(0, 1);
  }
  return label;
}

}  // namespace ks
