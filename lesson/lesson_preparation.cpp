#include "lesson/lesson_preparation.h"

#include <algorithm>

#include "platform/error.h"
#include "lesson/lesson_plan.h"

namespace ks {
namespace {

std::string onDrive(char drive, std::string_view name) { return std::string(1, drive) + ":" + std::string(name); }

std::string baseName(std::string_view fileName) { return std::string(fileName.substr(0, fileName.find('.'))); }

std::string textOf(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::optional<std::vector<std::uint8_t>> readIfThere(const Dos& dos, const std::string& name) {
  try {
    return dos.readBytes(name);
  } catch (const SystemError& error) {
    if (isMissingFile(error.code())) return std::nullopt;
    throw;
  }
}

std::optional<long long> timeIfThere(const Dos& dos, const std::string& name) {
  try {
    return dos.modifiedTime(name);
  } catch (const SystemError& error) {
    if (isMissingFile(error.code())) return std::nullopt;
    throw;
  }
}

// What the source makes, or its mistake.
PreparedLesson compiledAndChecked(std::string_view source, std::string_view lessonName, const Dos& dos, char drive) {
  PreparedLesson result;
  try {
    const lesson::LessonPlan plan = lesson::parseSource(source);
    result.compiled = lesson::buildLesson(plan);
    const std::vector<int> records = sourceLinesOf(plan);
    const std::vector<int> labels = labelLinesOf(plan);
    result.findings = checkLesson({result.compiled.lesson, result.compiled.index, records, labels, lessonName}, dos, drive);
  } catch (const lesson::SourceError& error) {
    result.sourceError = error.what();
    result.errorLine = error.line();
    return result;
  }
  for (const std::string& warning : result.compiled.warnings)
    result.findings.push_back({FindingKind::CompilerWarning, 0, warning});
  return result;
}

}  // namespace

std::string_view stateName(SourceState state) {
  switch (state) {
    case SourceState::New: return "new";
    case SourceState::Changed: return "changed";
    case SourceState::Newer: return "lesson newer";
    case SourceState::UpToDate: return "up to date";
    case SourceState::Faulty: return "error";
  }
  return "";
}

std::vector<LessonSource> listLessonSources(const Dos& dos, char sourceDrive, char courseDrive) {
  std::vector<LessonSource> sources;
  for (const std::string& file : dos.list(onDrive(sourceDrive, SOURCE_PATTERN))) {
    LessonSource source;
    source.sourceFile = file;
    source.lessonName = baseName(file);
    const std::string lessonFile = onDrive(courseDrive, source.lessonName + ".CBT");
    source.lessonTime = timeIfThere(dos, lessonFile);
    std::optional<std::vector<std::uint8_t>> text;
    try {
      source.sourceTime = dos.modifiedTime(onDrive(sourceDrive, file));
      text = dos.readBytes(onDrive(sourceDrive, file));
    } catch (const SystemError& error) {
      source.state = SourceState::Faulty;
      source.fault = "the source cannot be read (error " + std::to_string(error.code()) + ")";
      sources.push_back(source);
      continue;
    }
    const std::string sourceText = textOf(*text);
    try {
      const lesson::CompiledLesson made = lesson::compile(sourceText);
      const auto lesson = readIfThere(dos, lessonFile);
      const auto index = readIfThere(dos, onDrive(courseDrive, source.lessonName + ".NDX"));
      if (!lesson) source.state = SourceState::New;
      else if (index && *lesson == made.lesson && *index == made.index) source.state = SourceState::UpToDate;
      else if (source.lessonTime && *source.lessonTime > source.sourceTime) source.state = SourceState::Newer;
      else source.state = SourceState::Changed;
    } catch (const lesson::SourceError& error) {
      source.state = SourceState::Faulty;
      source.fault = error.what();
    }
    sources.push_back(source);
  }
  return sources;
}

PreparedLesson checkSource(std::string_view source, std::string_view lessonName, const Dos& dos, char courseDrive) {
  return compiledAndChecked(source, lessonName, dos, courseDrive);
}

PreparedLesson prepareSource(std::string_view source, std::string_view lessonName, const Dos& dos, char courseDrive) {
  PreparedLesson result = compiledAndChecked(source, lessonName, dos, courseDrive);
  if (result.sourceError) return result;
  const std::string name(lessonName);
  // Both new files are whole before either takes its name; the index first, since a lesson is
  // looked for by its .CBT, which is whole either way. A failure keeps the old lesson.
  FileReplacement index = dos.replacement(onDrive(courseDrive, name + ".NDX"));
  index.write(result.compiled.index);
  FileReplacement lesson = dos.replacement(onDrive(courseDrive, name + ".CBT"));
  lesson.write(result.compiled.lesson);
  index.commit();
  lesson.commit();
  result.written = true;
  return result;
}

PreparedLesson prepareLessonSource(const Dos& dos, char sourceDrive, const LessonSource& source, char courseDrive) {
  const std::string text = textOf(dos.readBytes(onDrive(sourceDrive, source.sourceFile)));
  return prepareSource(text, source.lessonName, dos, courseDrive);
}

}  // namespace ks
