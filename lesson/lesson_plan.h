#pragma once
// A lesson as its source states it: the settings of the index header, one statement per lesson
// record in file order, and the label entries in index order. The parser fills it from source,
// the dumper from the two files; the builder turns it into bytes and the writer into source.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/lesson_compiler.h"
#include "lesson/lesson_format.h"

namespace ks::lesson {

// The layout's names as the compiler's users have long written them (lesson::TEXT_FRAME ...).
using ks::FrameType;
using ks::QUESTION_FRAME;
using ks::TRUE_FALSE_FRAME;
using ks::MATCHING_FRAME;
using ks::TEXT_FRAME;
using ks::effectiveWidth;

// How a statement stood in a hand-written source, so that writing the source back keeps the
// author's comments and layout: the comment and blank lines before it and its own line, both as
// written (line ends included), and the text the writer gives the statement as it was read. The
// writer writes the line as it stood while the statement still writes as that text.
struct SourceLayout {
  std::string before;
  std::string line;
  std::string fresh;
};

struct IndexPatch {
  long position = 1;  // byte position in the index, from 1
  std::string bytes;
};

// A setting as it stood in a hand-written source, by its word ("width", "terminator" ...,
// "index-patch" for the patch of that number), and the number of records before it.
struct SettingLine {
  std::string word;
  SourceLayout layout;
  std::size_t records = 0;
  std::size_t patch = 0;
};

struct LessonSettings {
  std::int16_t width = 80;  // as the index header stores it; see effectiveWidth
  std::uint8_t terminator = '~';
  std::int16_t labelFieldLength = 14;
  std::uint8_t padding = ' ';  // fills what texts leave of records, label fields and the index
  std::optional<std::int16_t> labelCount;  // header count when it is not the number of labels
  std::optional<long> lessonSize;          // the lesson file cut or extended to this size
  std::optional<long> indexSize;           // the index cut or extended to this size
  std::vector<IndexPatch> indexPatches;    // bytes laid over the index last
};

enum class RecordForm {
  Line,           // a numbered record: frame line, option, or any other number
  FrameHeader,    // "mc" text form, or a header number 1001..4999 with its line
  OptionsHeader,  // "mc" cfmx, or a number 5001..5999 with its option
  Registration,   // "r=" and the record file's name
  EndOfLesson,    // "//eof"
  EndOfBlock,     // "gen"
  Raw,            // the record's bytes as given
};

struct RecordStatement {
  RecordForm form = RecordForm::Raw;
  int frameType = 0;         // FrameHeader: 1..4
  bool numbered = false;     // FrameHeader, OptionsHeader: the binary form with a line
  std::int16_t number = 0;   // Line: the record's number; headers: the line or option number
  std::string text;          // bytes after the number (Line, numbered headers), name, or raw bytes
  bool terminated = true;    // numbered forms: the terminator follows the text when it fits
  int sourceLine = 0;
  SourceLayout layout;
};

struct LabelStatement {
  std::string text;  // the label field's text (bytes)
  long record = 0;   // the lesson record at which the label's frame begins
  bool placed = false;  // the record is the next record statement (written without a number)
  int sourceLine = 0;
  SourceLayout layout;
};

struct LessonPlan {
  LessonSettings settings;
  std::vector<RecordStatement> records;
  std::vector<LabelStatement> labels;
  // Read from source: the writer keeps the layouts, writes only the settings the source gave
  // (and those changed from their defaults since) and ends fresh lines as the source's first
  // line ends.
  bool handWritten = false;
  std::vector<SettingLine> settingLines;
  std::string trailing;        // comments and blank lines after the last statement
  std::string lineEnd = "\n";
};

// Raises SourceError at the first line that is not lesson source; with `unread`, such a line is
// noted there instead, and kept in the layout as a comment (# and the line as it stood).
LessonPlan parseSource(std::string_view source, std::vector<SourceError>* unread = nullptr);
std::string writeSource(const LessonPlan& plan);

// The writer's own text for one statement, without indent or line end (a setting the settings
// do not give: empty).
std::string statementSource(const RecordStatement& record);
std::string labelSource(const LabelStatement& label);
std::string settingSource(std::string_view word, const LessonSettings& settings, std::size_t patch = 0);

// The bytes of one record (always the full record length). Raises SourceError for a text that
// does not fit.
std::string recordBytes(const RecordStatement& record, const LessonSettings& settings);
CompiledLesson buildLesson(const LessonPlan& plan);

}  // namespace ks::lesson
