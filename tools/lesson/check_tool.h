#pragma once
// kslesson check SOURCE LESSON.CBT: the Preparer's check on the command line, from the same code.
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string_view>

#include "lesson/lesson_check.h"
#include "lesson/lesson_compiler.h"

namespace ks {

// args are the words after "check". Writes each finding as SOURCE:LINE: error: text (or warning:)
// on out, every mistake of the source on err. Returns 0
// for no findings, 1 for findings or a mistake in the source (nothing is written either way),
// 2 for a wrong command line.
int runCheckCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// Each finding as SOURCE:LINE: error: text (or warning:), one a line, in the order given.
void writeFindings(std::ostream& out, const std::filesystem::path& source, std::span<const LessonFinding> findings);
// Each mistake of a source as SOURCE:LINE: text, one a line.
void writeMistakes(std::ostream& err, const std::filesystem::path& source, std::span<const lesson::SourceError> mistakes);

}  // namespace ks
