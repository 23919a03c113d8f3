/*
 * Takes lesson source text through mistakes, plan, bytes and check, and writes the two lesson
 * files only when those steps allow it. compiledAndChecked does all that comes before writing and
 * fills a PreparedLesson; checkSource returns that as it is, while prepareSource goes on to
 * replace the pair of files. listLessonSources compiles every source it can read and compares the
 * bytes with the lesson on the course drive to choose a state. Mistakes in the source come back as
 * data in the result, whereas system errors mostly pass to the caller.
 */
#include "lesson/lesson_preparation.h"

#include <algorithm>

#include "platform/error.h"
#include "lesson/lesson_plan.h"

namespace ks {
namespace {

std::string onDrive(char drive, std::string_view name) { return std::string(1, drive) + ":" + std::string(name); }

// Cuts at the first dot, so A.B.LES gives A; a name without a dot comes back whole.
std::string baseName(std::string_view fileName) { return std::string(fileName.substr(0, fileName.find('.'))); }

std::string textOf(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Empty only when the file is missing. Any other system error goes on to the caller, so a failed
// read is not taken for a lesson that does not exist.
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

// A compiler warning as a finding at its line ("line 12: ..." in front of its text).
LessonFinding warningFinding(const std::string& warning) {
  constexpr std::string_view LINE = "line ";
  const std::size_t colon = warning.find(": ");
  if (warning.starts_with(LINE) && colon != std::string::npos) {
    const std::string number = warning.substr(LINE.size(), colon - LINE.size());
    if (!number.empty() && number.size() < 9 && number.find_first_not_of("0123456789") == std::string::npos)
      return {FindingKind::CompilerWarning, std::stoi(number), warning.substr(colon + 2)};
  }
  return {FindingKind::CompilerWarning, 0, warning};
}

std::string counted(std::size_t count, std::string_view thing) {
  return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

// What the source makes, or its mistakes.
PreparedLesson compiledAndChecked(std::string_view source, std::string_view lessonName, const Dos& dos, char drive) {
  PreparedLesson result;
  // The mistakes are collected first, so that the report can show them all; the first one also
  // fills sourceError, which prepareSource tests before it writes.
  result.mistakes = lesson::sourceMistakes(source);
  if (!result.mistakes.empty()) {
    result.sourceError = result.mistakes.front().what();
    result.errorLine = result.mistakes.front().line();
    return result;
  }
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
  for (const std::string& warning : result.compiled.warnings) result.findings.push_back(warningFinding(warning));
  std::stable_sort(result.findings.begin(), result.findings.end(),
                   [](const LessonFinding& a, const LessonFinding& b) { return a.sourceLine < b.sourceLine; });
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
      // Runs before the two reads, so that the comparison is made with the pair as this call
      // leaves it.
      dos.finishPair(lessonFile);
      const auto lesson = readIfThere(dos, lessonFile);
      const auto index = readIfThere(dos, onDrive(courseDrive, source.lessonName + ".NDX"));
      // The order decides: a missing lesson is New even if an index is there, and equal bytes win
      // over the times. With differing bytes, a lesson of time 200 against a source of 100 is
      // Newer; equal times give Changed. A missing index counts as a difference.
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

PreparedLesson prepareSource(std::string_view source, std::string_view lessonName, const Dos& dos, char courseDrive,
                             bool force) {
  PreparedLesson result = compiledAndChecked(source, lessonName, dos, courseDrive);
  // A source error stops here whatever force says; force lifts only the refusal for errors of the
  // check.
  if (result.sourceError) return result;
  if (anyError(result.findings) && !force) {
    result.refused = true;
    return result;
  }
  const std::string name(lessonName);
  dos.replacePair(onDrive(courseDrive, name + ".CBT"), result.compiled.lesson, onDrive(courseDrive, name + ".NDX"),
                  result.compiled.index);
  result.written = true;
  return result;
}

PreparedLesson prepareLessonSource(const Dos& dos, char sourceDrive, const LessonSource& source, char courseDrive,
                                   bool force) {
  // Only the two names from the listing are used, not its state, so a source listed as up to date
  // is written again.
  const std::string text = textOf(dos.readBytes(onDrive(sourceDrive, source.sourceFile)));
  return prepareSource(text, source.lessonName, dos, courseDrive, force);
}

std::vector<std::string> preparationReport(const PreparedLesson& done, const std::string& lessonFile) {
  std::vector<std::string> lines;
  // One mistake alone is reported through sourceError on a single line; a list needs two or more.
  if (done.mistakes.size() > 1) {
    lines.push_back("not prepared, " + counted(done.mistakes.size(), "mistake") + " in the source; " + lessonFile +
                    " is as it was:");
    for (const lesson::SourceError& mistake : done.mistakes) lines.push_back("  " + std::string(mistake.what()));
    return lines;
  }
  if (done.sourceError) return {"not prepared, " + *done.sourceError};
  const std::size_t errors = static_cast<std::size_t>(
      std::count_if(done.findings.begin(), done.findings.end(), [](const LessonFinding& f) { return f.error; }));
  const std::size_t count = done.findings.size();
  if (done.refused) {
    // Findings without the error flag count as warnings: 3 findings with 1 error read "1 error and
    // 2 warnings".
    lines.push_back("not prepared, the check found " + counted(errors, "error") +
                    (count > errors ? " and " + counted(count - errors, "warning") : std::string()) + "; " + lessonFile +
                    " is as it was:");
  } else {
    lines.push_back("prepared as " + lessonFile + ", " + std::to_string(done.compiled.frames) + " frames, " +
                    (count == 0 ? "nothing found." : counted(count, "finding") + ":"));
  }
  for (const LessonFinding& finding : done.findings) {
    const std::string where = finding.sourceLine != 0 ? "line " + std::to_string(finding.sourceLine) + ": " : "";
    lines.push_back("  " + where + (finding.error ? "error: " : "") + finding.text);
  }
  return lines;
}

}  // namespace ks
