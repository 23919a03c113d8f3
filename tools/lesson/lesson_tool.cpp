#include "tools/lesson/lesson_tool.h"

#include <cerrno>
#include <fstream>
#include <system_error>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/error.h"
#include "lesson/lesson_compiler.h"
#include "lesson/lesson_format.h"
#include "lesson/source_text.h"

namespace ks::lesson {
namespace {

struct ToolFailure {
  std::string message;
};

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

// A warning of the compiler in the form of the source's errors: SOURCE:LINE: warning: ...
std::string sourceWarning(const std::filesystem::path& source, std::string_view warning) {
  constexpr std::string_view LINE = "line ";
  const std::size_t colon = warning.find(": ");
  if (warning.starts_with(LINE) && colon != std::string_view::npos) {
    const std::string_view number = warning.substr(LINE.size(), colon - LINE.size());
    if (!number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos) {
      return source.string() + ":" + std::string(number) + ": warning: " + std::string(warning.substr(colon + 2));
    }
  }
  return source.string() + ": warning: " + std::string(warning);
}

std::string counted(int count, std::string_view thing) {
  return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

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
  if (compiled.recordFileName.empty()) return;
  const std::filesystem::path folder = names.lesson.has_parent_path() ? names.lesson.parent_path() : ".";
  const std::string quoted = quotedForMessage(compiled.recordFileName);
  const std::string where = names.lesson.string() + ": warning: ";
  const std::string consequence =
      ": the lesson will run without asking for a student number and keep no records";
  try {
    Dos drive({{'B', folder}}, 'B');
    if (drive.exists("B:" + compiled.recordFileName)) return;
  } catch (const SystemError& error) {
    if (error.code() != ERR_BAD_FILE_NAME) return;
    err << where << "the record file name " << quoted << " is not a DOS name" << consequence << "\n";
    return;
  }
  err << where << "no record file " << quoted << " beside the lesson" << consequence
      << "; make it with ks-roster ROSTER " << (folder / parseDosName(compiled.recordFileName).fileName()).string()
      << "\n";
}

int compileCommand(const std::filesystem::path& source, const std::filesystem::path& lesson, std::ostream& out,
                   std::ostream& err) {
  LessonFileNames names = lessonFileNames(lesson);
  checkLessonFolder(lesson);
  CompiledLesson compiled;
  try {
    compiled = compile(readFile(source));
  } catch (const SourceError& error) {
    err << source.string() << ":" << error.line() << ": " << error.message() << "\n";
    return 1;
  }
  for (const auto& warning : compiled.warnings) err << sourceWarning(source, warning) << "\n";
  if (!names.listed) {
    err << names.lesson.string() << ": warning: the lesson chooser lists only .CBT files, so it will not show "
        << names.lesson.filename().string() << "\n";
  }
  checkRecordFile(compiled, names, err);
  names = writeLessonFiles(compiled, lesson);
  out << "wrote " << names.lesson.string() << " and " << names.index.string() << ": "
      << counted(compiled.frames, "frame") << ", " << counted(compiled.labels, "label") << ", "
      << widthText(compiled.index) << "\n";
  return 0;
}

int dumpCommand(const std::filesystem::path& lesson, const std::filesystem::path* source, std::ostream& out) {
  std::filesystem::path index = indexPathFor(lesson);
  if (!std::filesystem::exists(index)) throw ToolFailure{"no index " + index.string() + " beside the lesson"};
  std::string text = dump(readBytes(lesson), readBytes(index));
  if (!source) {
    out << text;
    return 0;
  }
  std::ofstream file(*source, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) throw ToolFailure{"cannot write " + source->string()};
  return 0;
}

}  // namespace

int runLessonTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  try {
    if (args.size() == 3 && args[0] == "compile") return compileCommand(args[1], args[2], out, err);
    if (args.size() == 2 && args[0] == "dump") return dumpCommand(args[1], nullptr, out);
    if (args.size() == 3 && args[0] == "dump") {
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
  err << LESSON_TOOL_USAGE;
  return 2;
}

}  // namespace ks::lesson
