/*
 * Turns the words of a command line into a check, a compile or a dump, and failures into one
 * message and an exit status. Compile goes from source text through the shared check to the lesson
 * and its index; dump goes back from those two files to source text. The commands return their own
 * status when they can judge the result, and throw when a file or name stops them; the dispatcher
 * at the end catches those throws and answers 1. A command line that fits no command falls through
 * to the usage text and 2.
 */
#include "tools/lesson/lesson_tool.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <system_error>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "lesson/lesson_compiler.h"
#include "lesson/lesson_format.h"
#include "lesson/lesson_preparation.h"
#include "lesson/source_text.h"
#include "platform/dos/dos.h"
#include "platform/dos/pair_replacement.h"
#include "platform/error.h"
#include "tools/lesson/check_tool.h"

namespace ks::lesson {
namespace {

// Not derived from std::exception, so the dispatcher needs a handler of its own for it.
struct ToolFailure {
  std::string message;
};

// errno is cleared first because a successful call leaves an old value standing, and the message
// would then name an unrelated error. If the open fails without setting it, EIO stands in. Binary
// mode keeps the bytes as they are, which readBytes depends on for lesson and index files.
std::string readFile(const std::filesystem::path& path) {
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw ToolFailure{"cannot read " + path.string() + ": " +
                      std::error_code(errno != 0 ? errno : EIO, std::generic_category()).message()};
  }
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw ToolFailure{"cannot read " + path.string()};
  return text;
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
  std::string text = readFile(path);
  return {text.begin(), text.end()};
}

// Only 1 takes the singular: 0 gives "0 frames", 1 "1 frame", 2 "2 frames".
std::string counted(int count, std::string_view thing) {
  return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

// Shows the width stored in the index, and adds the effective one only where the two differ.
std::string widthText(const std::vector<std::uint8_t>& index) {
  const int stored = indexNumberAt(index, INDEX_WIDTH_AT);
  std::string text = "width " + std::to_string(stored);
  const int read = effectiveWidth(stored);
  if (read != stored) text += " (read as " + std::to_string(read) + ")";
  return text;
}

// A course with registration needs its record file beside the lesson: without it the front end
// treats the course as one without registration, so nobody is asked for a student number and
// nothing is recorded.
void checkRecordFile(const CompiledLesson& compiled, const LessonFileNames& names, std::ostream& err) {
  // An empty name means the lesson asks for no record file, so there is nothing to warn about.
  if (compiled.recordFileName.empty()) return;
  const std::filesystem::path folder = names.lesson.has_parent_path() ? names.lesson.parent_path() : ".";
  const std::string quoted = quotedForMessage(compiled.recordFileName);
  const std::string where = names.lesson.string() + ": warning: ";
  const std::string consequence =
      ": the lesson will run without asking for a student number and keep no records";
  try {
    // The lookup goes through a Dos drive laid over the lesson's folder, so the name is judged by
    // the rules of that class and not by those of the host's file system.
    Dos drive({{'B', folder}}, 'B');
    if (drive.exists("B:" + compiled.recordFileName)) return;
  } catch (const SystemError& error) {
    // Only a name that DOS cannot hold is reported from here; another error ends the check without
    // a warning, and the compile goes on.
    if (error.code() != ERR_BAD_FILE_NAME) return;
    err << where << "the record file name " << quoted << " is not a DOS name" << consequence << "\n";
    return;
  }
  err << where << "no record file " << quoted << " beside the lesson" << consequence
      << "; make it with ks-roster ROSTER " << (folder / parseDosName(compiled.recordFileName).fileName()).string()
      << "\n";
}

constexpr std::string_view FORCE = "--force";
constexpr char COURSE_DRIVE = 'B';

// Warnings are not counted, so they never hold back the writing of a lesson.
std::size_t errorCount(const std::vector<LessonFinding>& findings) {
  return static_cast<std::size_t>(std::count_if(findings.begin(), findings.end(), [](const LessonFinding& f) { return f.error; }));
}

// Compiled, checked as the Preparer checks a lesson (the lesson's folder standing for the course
// drive), and written unless the source has mistakes or the check errors (which --force writes
// all the same). Every mistake, or every finding, is listed in line order.
int compileCommand(const std::filesystem::path& source, const std::filesystem::path& lesson, bool force, std::ostream& out,
                   std::ostream& err) {
  // The target's name and folder are examined before the source is read, so a wrong target is
  // reported even when the source is unreadable too.
  LessonFileNames names = lessonFileNames(lesson);
  checkLessonFolder(lesson);
  const std::string text = readFile(source);
  const std::filesystem::path folder = names.lesson.has_parent_path() ? names.lesson.parent_path() : ".";
  const PreparedLesson checked =
      checkSource(text, names.lesson.stem().string(), Dos({{COURSE_DRIVE, folder}}, COURSE_DRIVE), COURSE_DRIVE);
  // This return comes before force is looked at: --force overrides errors of the check, not
  // mistakes in the source.
  if (checked.sourceError) {
    writeMistakes(err, source, checked.mistakes);
    return 1;
  }
  // The record file is said below, with how to make it.
  std::vector<LessonFinding> findings;
  // The filtered list is also the one counted below, so a missing record file neither appears
  // twice nor stops the writing.
  for (const LessonFinding& finding : checked.findings)
    if (finding.kind != FindingKind::MissingRecordFile) findings.push_back(finding);
  writeFindings(err, source, findings);
  if (!names.listed) {
    err << names.lesson.string() << ": warning: the lesson chooser lists only .CBT files, so it will not show "
        << names.lesson.filename().string() << "\n";
  }
  checkRecordFile(checked.compiled, names, err);
  if (const std::size_t errors = errorCount(findings); errors > 0 && !force) {
    err << "kslesson: " << names.lesson.string() << " not written: " << counted(static_cast<int>(errors), "error")
        << " (kslesson compile --force writes it all the same)\n";
    return 1;
  }
  // The names are taken anew from the writer, so that the message gives the paths it returned.
  names = writeLessonFiles(checked.compiled, lesson);
  out << "wrote " << names.lesson.string() << " and " << names.index.string() << ": "
      << counted(checked.compiled.frames, "frame") << ", " << counted(checked.compiled.labels, "label") << ", "
      << widthText(checked.compiled.index) << "\n";
  return 0;
}

// A null source sends the text to out; otherwise it goes to that file, replacing what was there.
int dumpCommand(const std::filesystem::path& lesson, const std::filesystem::path* source, std::ostream& out) {
  if (!std::filesystem::is_regular_file(lesson)) throw ToolFailure{"no lesson " + lesson.string()};
  // A lesson whose replacement was stopped half way is finished first.
  try {
    // This has to come before the index is looked up and either file is read, or the dump could
    // pair a new lesson with an old index.
    PairReplacement::finish(lesson);
  } catch (const SystemError& error) {
    throw ToolFailure{"cannot finish the replacement of " + lesson.string() + ": " + error.what()};
  }
  std::filesystem::path index = indexPathFor(lesson);
  if (!std::filesystem::exists(index)) throw ToolFailure{"no index " + index.string() + " beside the lesson"};
  std::string text = dump(readBytes(lesson), readBytes(index));
  if (!source) {
    out << text;
    return 0;
  }
  std::ofstream file(*source, std::ios::binary | std::ios::trunc);
  file << text;
  // Closing flushes the last buffered bytes, so a full disk shows up in the test that follows;
  // testing before the close could miss it.
  file.close();
  if (!file) throw ToolFailure{"cannot write " + source->string()};
  return 0;
}

}  // namespace

int runLessonTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  const std::string_view command = args.empty() ? std::string_view{} : args[0];
  try {
    if (command == "check") return runCheckCommand(args.subspan(1), out, err);
    if (command == "compile") {
      // The words are copied so that --force can be taken out wherever it stands: "A --force B"
      // and "--force A B" both leave A and B. Only the first one is removed; a second counts as a
      // word, makes three and leads to the usage text.
      std::vector<std::string_view> words(args.begin() + 1, args.end());
      const auto force = std::find(words.begin(), words.end(), FORCE);
      const bool forced = force != words.end();
      if (forced) words.erase(force);
      if (words.size() == 2) return compileCommand(words[0], words[1], forced, out, err);
    }
    if (args.size() == 2 && command == "dump") return dumpCommand(args[1], nullptr, out);
    if (args.size() == 3 && command == "dump") {
      std::filesystem::path source(args[2]);
      return dumpCommand(args[1], &source, out);
    }
  } catch (const ToolFailure& failure) {
    err << "kslesson: " << failure.message << "\n";
    return 1;
  } catch (const LessonNameError& error) {
    err << "kslesson: " << error.what() << "\n";
    return 1;
  } catch (const LessonFileError& error) {
    err << "kslesson: " << error.what() << "\n";
    return 1;
  } catch (const std::filesystem::filesystem_error& error) {
    err << "kslesson: " << error.what() << "\n";
    return 1;
  }
  // Reached by an empty command line, an unknown command, or compile and dump with the wrong
  // number of words. Only the unknown command is named; the others get the usage text alone. A
  // check has already returned above, so it needs no exception here.
  if (!command.empty() && command != "compile" && command != "dump")
    err << "kslesson: unknown command " << quotedForMessage(command) << " (compile, dump or check)\n";
  err << LESSON_TOOL_USAGE;
  return 2;
}

}  // namespace ks::lesson
