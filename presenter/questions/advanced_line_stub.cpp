// Stand-in until the pictures, video and course chaining are written: every Advanced command is
// one the presenter does not know. This file goes when runAdvancedLine is built.
#include "presenter/core/presenter.h"
#include "presenter/questions/advanced_line.h"
#include "presenter/questions/question_lines.h"

namespace ks {

void runAdvancedLine(Presenter& p, std::string_view) {
  p.status.statusRow = STATUS_ROW;
  p.status.statusMessage = " Oops!  Error in the `Advanced' line ";
  alert(p);
}

}  // namespace ks
