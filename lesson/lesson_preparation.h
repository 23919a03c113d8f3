#pragma once
// Preparing lessons: a lesson source (the text form of docs/manual/lesson-source.md) compiled into
// NAME.CBT and NAME.NDX on the course drive, checked, and the old lesson replaced only when
// both new files are whole. The Preparer (KSPREP) runs it on the sources of a drive; the Author
// calls prepareSource on the source it holds. Drives are the PC's (Dos), so errors come as the
// system's ErrorCode and the program's retry prompts handle them.
//
//   std::vector<LessonSource> sources = listLessonSources(pc.dos, 'B', 'B');
//   PreparedLesson done = prepareLessonSource(pc.dos, 'B', sources[0], 'B');
//   if (done.sourceError) ... "line 12: ..."; nothing was written
//   for (const LessonFinding& f : done.findings) ... findingLine(f)
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/lesson_check.h"
#include "platform/dos/dos.h"
#include "lesson/lesson_compiler.h"

namespace ks {

// Lesson sources on a drive are NAME.LES; the lesson made from one is NAME.CBT with NAME.NDX.
constexpr std::string_view SOURCE_PATTERN = "*.LES";

enum class SourceState {
  New,       // no lesson of that name on the course drive yet
  Changed,   // the lesson there is not what the source makes now, and older than the source
  Newer,     // the lesson there is not what the source makes, yet newer than the source: it
             // was made from something else (preparing replaces it all the same)
  UpToDate,  // the lesson there is, byte for byte, what the source makes
  Faulty,    // the source has a mistake: it cannot be prepared
};

struct LessonSource {
  std::string sourceFile;  // NAME.LES
  std::string lessonName;  // NAME
  SourceState state = SourceState::New;
  std::string fault;       // Faulty: "line 12: ..." or why the source could not be read
  long long sourceTime = 0;
  std::optional<long long> lessonTime;  // NAME.CBT's, when there is one
};

// "new", "changed", "lesson newer", "up to date", "error".
std::string_view stateName(SourceState state);

// The sources of a drive, by name, each with its state against the course drive (compiled and
// compared with the lesson there). Raises SystemError for a drive that is not ready (71).
std::vector<LessonSource> listLessonSources(const Dos& dos, char sourceDrive, char courseDrive);

struct PreparedLesson {
  bool written = false;                   // NAME.CBT and NAME.NDX are the new lesson
  std::optional<std::string> sourceError; // "line 12: ...": the preparation stopped, nothing written
  int errorLine = 0;
  std::vector<lesson::SourceError> mistakes;  // every mistake of the source, sourceError the first
  // The check found errors, so nothing was written (a forced preparation writes all the same).
  bool refused = false;
  lesson::CompiledLesson compiled;
  std::vector<LessonFinding> findings;    // the check's and the compiler's warnings, in line order
};

// Compiles and checks the source and writes the lesson NAME on the course drive, the lesson and
// its index replaced as a pair (Dos::replacePair): whoever opens the lesson next finds the old
// pair or the new one, whenever the writer stopped. An error among the findings keeps the old
// lesson unless force is given. Raises SystemError when a file cannot be written (70
// write-protected, 61 disk full ...); the old lesson is then kept.
PreparedLesson prepareSource(std::string_view source, std::string_view lessonName, const Dos& dos, char courseDrive,
                             bool force = false);
// The same for a source file of a drive. Raises SystemError when the source cannot be read too.
PreparedLesson prepareLessonSource(const Dos& dos, char sourceDrive, const LessonSource& source, char courseDrive,
                                   bool force = false);

// What a preparation came to, as the Preparer and the Author show it: a first line ("prepared as
// B:NAME.CBT, 3 frames, 2 findings:", "not prepared, ...") and then each mistake or finding, in
// line order, indented.
std::vector<std::string> preparationReport(const PreparedLesson& done, const std::string& lessonFile);

// Compiles and checks without writing anything: the findings for a lesson that would be NAME
// on the course drive.
PreparedLesson checkSource(std::string_view source, std::string_view lessonName, const Dos& dos, char courseDrive);

}  // namespace ks
