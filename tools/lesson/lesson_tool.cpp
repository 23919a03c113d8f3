#include "tools/lesson/lesson_tool.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/lesson/lesson_compiler.h"

namespace ks::lesson {
namespace {

constexpr std::string_view USAGE =
    "usage: kslesson compile SOURCE LESSON.CBT   writes LESSON.CBT and its index LESSON.NDX\n"
    "       kslesson dump LESSON.CBT [SOURCE]    writes the source of a lesson and its index\n"
    "                                            (to standard output without SOURCE)\n";

struct ToolFailure {
  std::string message;
};

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ToolFailure{"cannot read " + path.string()};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
  std::string text = readFile(path);
  return {text.begin(), text.end()};
}

int compileCommand(const std::filesystem::path& source, const std::filesystem::path& lesson, std::ostream& err) {
  CompiledLesson compiled;
  try {
    compiled = compile(readFile(source));
  } catch (const SourceError& error) {
    err << source.string() << ":" << error.line() << ": " << error.message() << "\n";
    return 1;
  }
  for (const auto& warning : compiled.warnings) err << source.string() << ": warning: " << warning << "\n";
  writeLessonFiles(compiled, lesson);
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
    if (args.size() == 3 && args[0] == "compile") return compileCommand(args[1], args[2], err);
    if (args.size() == 2 && args[0] == "dump") return dumpCommand(args[1], nullptr, out);
    if (args.size() == 3 && args[0] == "dump") {
      std::filesystem::path source(args[2]);
      return dumpCommand(args[1], &source, out);
    }
  } catch (const ToolFailure& failure) {
    err << "kslesson: " << failure.message << "\n";
    return 1;
  } catch (const std::filesystem::filesystem_error& error) {
    err << "kslesson: " << error.what() << "\n";
    return 1;
  }
  err << USAGE;
  return 2;
}

}  // namespace ks::lesson
