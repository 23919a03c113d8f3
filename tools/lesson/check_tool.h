#pragma once
// kslesson check SOURCE LESSON.CBT: the Preparer's check on the command line, from the same code.
#include <iosfwd>
#include <span>
#include <string_view>

namespace ks {

// args are the words after "check". Writes each finding as SOURCE:LINE: text on out. Returns 0
// for no findings, 1 for findings or a mistake in the source (nothing is written either way),
// 2 for a wrong command line.
int runCheckCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace ks
