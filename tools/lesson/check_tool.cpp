/*
 * Checks a lesson source and prints what is found, with an exit status a script can test. The
 * source is read before the lesson name is examined, so an unreadable source is reported first.
 * Mistakes that stop the source go to err and end the run; findings go to out. The two writers at
 * the end also serve the compile command, which keeps both outputs in one format.
 */
#include "tools/lesson/check_tool.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "lesson/lesson_preparation.h"
#include "platform/error.h"

namespace ks {
namespace {

constexpr char COURSE_DRIVE = 'B';

// An empty file gives an empty string; nullopt means only that the file could not be opened.
std::optional<std::string> readSource(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

int runCheckCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) {
    err << "usage: kslesson check SOURCE LESSON.CBT\n";
    return 2;
  }
  const std::filesystem::path sourcePath(args[0]);
  const std::filesystem::path lessonPath(args[1]);
  const auto source = readSource(sourcePath);
  if (!source) {
    err << "kslesson: cannot read " << sourcePath.string() << "\n";
    return 1;
  }
  lesson::LessonFileNames names;
  try {
    names = lesson::lessonFileNames(lessonPath);
  } catch (const lesson::LessonNameError& error) {
    err << "kslesson: " << error.what() << "\n";
    return 1;
  }
  // The folder of the lesson stands for the course drive, found as DOS finds names.
  std::filesystem::path folder = lessonPath.parent_path();
  // A bare LESSON.CBT has an empty parent path, which means the current folder.
  if (folder.empty()) folder = ".";
  const Dos dos({{COURSE_DRIVE, folder}}, COURSE_DRIVE);
  const std::string name = names.lesson.stem().string();
  const PreparedLesson checked = checkSource(*source, name, dos, COURSE_DRIVE);
  if (checked.sourceError) {
    writeMistakes(err, sourcePath, checked.mistakes);
    return 1;
  }
  writeFindings(out, sourcePath, checked.findings);
  if (checked.findings.empty()) out << sourcePath.string() << ": no findings\n";
  // A warning alone also gives 1 here, whereas compile is held back only by errors.
  return checked.findings.empty() ? 0 : 1;
}

void writeFindings(std::ostream& out, const std::filesystem::path& source, std::span<const LessonFinding> findings) {
  for (const LessonFinding& finding : findings) {
    out << source.string();
    if (finding.sourceLine != 0) out << ":" << finding.sourceLine;
    out << ": " << findingLevel(finding) << ": " << finding.text << "\n";
  }
}

void writeMistakes(std::ostream& err, const std::filesystem::path& source, std::span<const lesson::SourceError> mistakes) {
  for (const lesson::SourceError& mistake : mistakes) err << source.string() << ":" << mistake.line() << ": " << mistake.message() << "\n";
}

}  // namespace ks
