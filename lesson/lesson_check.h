#pragma once
// The check the Preparer runs on every lesson it prepares (and kslesson check on the command
// line): what in a lesson would not work as its author meant, read from the two files as the
// presenter reads them. A finding that is an error (the presenter would refuse the lesson, or
// take a branch other than the one its author wrote) stops a preparation unless it is forced.
//
//   lesson::LessonPlan plan = lesson::parseSource(source);
//   lesson::CompiledLesson compiled = lesson::buildLesson(plan);
//   const auto records = sourceLinesOf(plan), labels = labelLinesOf(plan);
//   auto findings = checkLesson({compiled.lesson, compiled.index, records, labels, "INTRO"}, dos, 'B');
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "lesson/lesson_plan.h"

namespace ks {

enum class FindingKind {
  MissingLabel,        // a branch, a typed-goto hint or a feedback block names a label the index lacks
  DuplicateLabel,      // a label defined twice (the presenter finds only the first)
  UnreachableFrame,    // no branch or sequence leads to the frame
  NoRightAnswer,       // a question frame without a right answer (a true/false frame without key)
  LineTooLong,         // a line longer than the screen row the lesson is shown on
  MissingRecordFile,   // the lesson is registered but its record file is not on the course drive
  MissingCourseFile,   // a control, picture, video, demo or course-program file not on the drive
  UnknownAdvanced,     // an Advanced line that names no command
  Unusable,            // the presenter stops at this record ("contains unusable information")
  CompilerWarning,     // what the compiler warned of
  MisplacedLabel,      // a feedback block's label on a line other than its branch line
  ReturnWithoutJump,   // a "return" the lesson can come to with no jump to go back to
};

struct LessonFinding {
  FindingKind kind;
  int sourceLine = 0;  // the source line of the record (0 when the lesson has no source)
  std::string text;    // one sentence, for the instructor
  // The lesson would not run as its author meant it: the presenter stops in it, a branch finds
  // no label, a label stands where no branch takes it, a return finds nothing to go back to.
  bool error = false;
};

// Whether any of the findings is an error.
bool anyError(std::span<const LessonFinding> findings);

struct LessonToCheck {
  std::span<const std::uint8_t> lesson;  // NAME.CBT
  std::span<const std::uint8_t> index;   // NAME.NDX
  std::span<const int> recordLines;      // the source line of record k at k - 1; may be empty
  std::span<const int> labelLines;       // the source line of index entry k at k - 1; may be empty
  std::string_view lessonName;           // NAME, for the demo file NAME.DMO
};

// The source line of each record of the plan's lesson file, and of each of its index entries.
std::vector<int> sourceLinesOf(const lesson::LessonPlan& plan);
std::vector<int> labelLinesOf(const lesson::LessonPlan& plan);

// The findings, in the order of the lesson. Files named by the lesson are looked for on the
// course drive (its record file, control files and the pictures they show, video files, demo
// file, course programs).
std::vector<LessonFinding> checkLesson(const LessonToCheck& lesson, const Dos& dos, char courseDrive);

// "line 12: " and the text, or the text alone.
std::string findingLine(const LessonFinding& finding);
// "error" or "warning".
std::string_view findingLevel(const LessonFinding& finding);

}  // namespace ks
