#pragma once
// The kslesson program: compile a lesson source, or dump a lesson back to source.
#include <iosfwd>
#include <span>
#include <string_view>

namespace ks::lesson {

// args are the words after the program's name. Returns the exit status: 0 done, 1 the source
// or a file was wrong (the message is on err), 2 the command line was wrong.
int runLessonTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace ks::lesson
