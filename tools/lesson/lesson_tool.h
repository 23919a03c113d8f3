#pragma once
// The kslesson program: compile a lesson source, dump a lesson back to source, check a source.
#include <iosfwd>
#include <span>
#include <string_view>

namespace ks::lesson {

// What the program says of its command line when it is wrong, and with --help.
inline constexpr std::string_view LESSON_TOOL_USAGE =
    "usage: kslesson compile [--force] SOURCE LESSON.CBT\n"
    "                                            writes LESSON.CBT and its index LESSON.NDX,\n"
    "                                            unless the source or the check finds an error\n"
    "                                            (--force: written all the same)\n"
    "       kslesson dump LESSON.CBT [SOURCE]    writes the source of a lesson and its index\n"
    "                                            (to standard output without SOURCE)\n"
    "       kslesson check SOURCE LESSON.CBT     the Preparer's check of the lesson the source\n"
    "                                            makes, against the files beside LESSON.CBT\n";

// args are the words after the program's name. Returns the exit status: 0 done, 1 the source
// or a file was wrong (the message is on err), 2 the command line was wrong.
int runLessonTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace ks::lesson
