// Lays a plan out as the bytes of the lesson file and its index.
#include <algorithm>

#include "lesson/lesson_plan.h"
#include "lesson/source_words.h"

namespace ks::lesson {
namespace {

// A 16-bit number at a byte position (from 0), low byte first.
void putInt16(std::string& bytes, std::size_t at, std::int16_t value) {
  // Unsigned, so that the shift brings in no sign bits: -2 becomes FFFE and is stored as FE, FF.
  // The caller provides both bytes.
  auto word = static_cast<std::uint16_t>(value);
  bytes[at] = static_cast<char>(word & 0xFF);
  bytes[at + 1] = static_cast<char>(word >> 8);
}

std::string tagBytes(std::int16_t number) {
  std::string tag(RECORD_NUMBER_LENGTH, '\0');
  putInt16(tag, 0, number);
  return tag;
}

// A text in a field of the given length: the terminator after it when there is room, then
// padding.
std::string fieldBytes(const std::string& text, bool terminated, std::size_t length, const LessonSettings& settings) {
  // With length 6, terminator "~" and blank padding, "YES" becomes "YES~" and two blanks, while a
  // text of 6 characters gets no terminator. The resize would silently cut a longer text, so both
  // callers check the length first.
  std::string field = text;
  if (terminated && field.size() < length) field += static_cast<char>(settings.terminator);
  field.resize(length, static_cast<char>(settings.padding));
  return field;
}

// Used for numbered records only. Headers carry a computed number that also tells their kind; the
// other forms store their number as it is.
std::int16_t numberOf(const RecordStatement& record) {
  switch (record.form) {
    case RecordForm::FrameHeader: return static_cast<std::int16_t>(headerNumber(record.frameType, record.number));
    case RecordForm::OptionsHeader: return static_cast<std::int16_t>(optionBlockNumber(record.number));
    default: return record.number;
  }
}

// The text form of a record without a number. An option block's header is written with the header
// kind at index 0, and a registration gets a comma after its last field. Lines do not come here,
// since isNumbered is true for all of them.
std::string markBytes(const RecordStatement& record) {
  switch (record.form) {
    case RecordForm::FrameHeader: return std::string(HEADER_MARK) + std::string(HEADER_KINDS[record.frameType]);
    case RecordForm::OptionsHeader: return std::string(HEADER_MARK) + std::string(HEADER_KINDS[0]);
    case RecordForm::Registration: return std::string(REGISTRATION_MARK) + record.text + ",";
    case RecordForm::EndOfLesson: return std::string(END_MARKER);
    case RecordForm::EndOfBlock: return std::string(END_OF_BLOCK_MARK);
    default: return record.text;
  }
}

// Runs a step of the build; with mistakes, a SourceError it raises is noted there and the build
// goes on, so that one run finds every mistake of a source.
template <typename Step>
void noting(std::vector<SourceError>* mistakes, Step step) {
  // Without a list the SourceError leaves the build, which stops at the first mistake. Exceptions
  // of other types pass through in both cases.
  if (!mistakes) return step();
  try {
    step();
  } catch (const SourceError& error) {
    mistakes->push_back(error);
  }
}

bool isNumbered(const RecordStatement& record) {
  return record.form == RecordForm::Line || record.numbered;
}

// One entry of the index: the label's field, then the number of the record it stands for. A label
// that fills the field exactly has no terminator. buildIndex checks the range of the field length
// before calling this.
std::string labelField(const LabelStatement& label, const LessonSettings& settings) {
  auto length = static_cast<std::size_t>(settings.labelFieldLength);
  if (label.text.size() > length) {
    throw SourceError(label.sourceLine, "the label is longer than the label field (" + std::to_string(length) +
                                            " characters)");
  }
  return fieldBytes(label.text, true, length, settings) + tagBytes(static_cast<std::int16_t>(label.record));
}

// The first record holds the settings, and the label entries follow in records of their own. The
// forced size and the patches come last, so they can override anything laid out before them.
std::vector<std::uint8_t> buildIndex(const LessonPlan& plan, std::vector<SourceError>* mistakes) {
  const LessonSettings& settings = plan.settings;
  auto padding = static_cast<char>(settings.padding);
  std::string index(INDEX_RECORD_LENGTH, padding);
  // A count given in the settings wins over the real number of labels.
  putInt16(index, INDEX_LABEL_COUNT_AT, settings.labelCount.value_or(static_cast<std::int16_t>(plan.labels.size())));
  putInt16(index, INDEX_LABEL_FIELD_AT, settings.labelFieldLength);
  index[INDEX_TERMINATOR_AT] = static_cast<char>(settings.terminator);
  // Stored as the settings give it, while recordBytes lays the records out by effectiveWidth.
  putInt16(index, INDEX_WIDTH_AT, settings.width);

  if (!plan.labels.empty()) {
    int length = settings.labelFieldLength;
    // Checked only when there are labels. The error leaves buildIndex altogether, so the caller
    // notes it once, against the first label, and not again for each of them.
    if (length < 0 || length > MAX_LABEL_FIELD) {
      throw SourceError(plan.labels.front().sourceLine,
                        "labels need a label-field of 0 to " + std::to_string(MAX_LABEL_FIELD) + " characters");
    }
    const auto perRecord = static_cast<std::size_t>(labelEntriesPerRecord(length));
    for (std::size_t k = 0; k < plan.labels.size(); ++k) {
      // Begins a padded record before its first entry is placed, as replace needs the position to
      // exist. With 10 entries a record, that happens at k = 0, 10, 20 and so on.
      if (k % perRecord == 0) index.append(INDEX_RECORD_LENGTH, padding);
      // Noted label by label: one that is too long leaves its entry as padding, and the next is
      // still checked.
      noting(mistakes, [&] { index.replace(labelEntryAt(k, length), labelEntryLength(length), labelField(plan.labels[k], settings)); });
    }
  }

  // May cut the index as well as lengthen it. The patches follow, so one that reaches past this
  // size makes the index longer again.
  if (settings.indexSize) index.resize(*settings.indexSize, '\0');
  for (const auto& patch : settings.indexPatches) {
    // Positions count from 1: a patch of 3 bytes at position 5 starts at offset 4 and needs an
    // index of at least 7 bytes.
    std::size_t at = patch.position - 1;
    if (index.size() < at + patch.bytes.size()) index.resize(at + patch.bytes.size(), '\0');
    index.replace(at, patch.bytes.size(), patch.bytes);
  }
  return {index.begin(), index.end()};
}

// The terminator as a message shows it.
std::string shownByte(std::uint8_t c) {
  // Printable characters stand in quotes, the blank and the rest in hexadecimal: 126 is shown as
  // "~", 32 as \x20.
  if (c > 32 && c < 127) return "\"" + std::string(1, static_cast<char>(c)) + "\"";
  constexpr std::string_view HEX = "0123456789ABCDEF";
  return std::string("\\x") + HEX[c >> 4] + HEX[c & 15];
}

// The presenter ends every text of a frame at the first terminator, so one inside a text cuts
// the line short: a mistake in "N|" text, a warning in "N||" text (written without terminator on
// purpose). Options are not cut, so texts inside an option block may hold it.
void checkTerminators(const LessonPlan& plan, std::vector<std::string>& warnings, std::vector<SourceError>* mistakes) {
  const auto terminator = static_cast<char>(plan.settings.terminator);
  const std::string shown = shownByte(plan.settings.terminator);
  bool inOptions = false;
  for (const auto& record : plan.records) {
    // Only frame headers and lines go on to the test below; the continue statements take the next
    // record. A raw record leaves inOptions as it was, and a line whose number ends a block closes
    // an option block.
    switch (record.form) {
      case RecordForm::OptionsHeader: inOptions = true; continue;
      case RecordForm::FrameHeader: inOptions = false; break;
      case RecordForm::Line: if (endsBlock(record.number)) inOptions = false; break;
      case RecordForm::Raw: continue;
      default: inOptions = false; continue;
    }
    if (inOptions || record.text.find(terminator) == std::string::npos) continue;
    // Without a list of mistakes this throws, and the warnings gathered so far are lost with it.
    if (record.terminated) {
      noting(mistakes, [&] {
        throw SourceError(record.sourceLine, "the text holds the terminator " + shown +
                                                 ": the presenter would cut the line there (choose another "
                                                 "terminator, or write N|| for a record without one)");
      });
      continue;
    }
    warnings.push_back("line " + std::to_string(record.sourceLine) + ": the text holds the terminator " + shown +
                       ": the presenter cuts the line there");
  }
  for (const auto& label : plan.labels) {
    if (label.text.find(terminator) == std::string::npos) continue;
    warnings.push_back("line " + std::to_string(label.sourceLine) + ": the label holds the terminator " + shown +
                       ": the presenter cuts the label there");
  }
}

std::vector<std::string> buildWarnings(const LessonPlan& plan, std::vector<SourceError>* mistakes) {
  std::vector<std::string> warnings;
  const auto& records = plan.records;
  bool hasEnd = std::any_of(records.begin(), records.end(),
                            [](const RecordStatement& r) { return r.form == RecordForm::EndOfLesson; });
  if (!hasEnd) warnings.push_back("the lesson has no eof record: the presenter refuses it when it reads past the end");
  // Starts at the second record, since the first is where a registration belongs.
  for (std::size_t i = 1; i < records.size(); ++i) {
    if (records[i].form == RecordForm::Registration) {
      warnings.push_back("line " + std::to_string(records[i].sourceLine) +
                         ": register is not the first record; the front end only reads record 1");
    }
  }
  checkTerminators(plan, warnings, mistakes);
  return warnings;
}

// The record file's name as the front end takes it from record 1: the first field after "r=",
// at most 12 characters.
std::string recordFileNameOf(const LessonPlan& plan) {
  if (plan.records.empty() || plan.records.front().form != RecordForm::Registration) return {};
  const std::string& text = plan.records.front().text;
  // Without a separator the search gives npos, the minimum is then 12, and substr stops at the end
  // of a shorter text.
  return text.substr(0, std::min<std::size_t>(text.find_first_of(",\r\n"), REGISTRATION_NAME_LENGTH));
}

}  // namespace

// Gives exactly one record of the effective width. A numbered record is its number and a text
// field; any other is its mark or text, padded, with no terminator added.
std::string recordBytes(const RecordStatement& record, const LessonSettings& settings) {
  auto width = static_cast<std::size_t>(effectiveWidth(settings.width));
  if (isNumbered(record)) {
    constexpr auto NUMBER = static_cast<std::size_t>(RECORD_NUMBER_LENGTH);
    // Must come before the next test, where width - NUMBER is unsigned and would wrap around. A
    // width of 80 leaves 78 characters for the text.
    if (width < NUMBER) throw SourceError(record.sourceLine, "a record of width 1 has no room for a number");
    if (record.text.size() > width - NUMBER) {
      throw SourceError(record.sourceLine, "the text is longer than the " + std::to_string(width - NUMBER) +
                                               " characters a record of width " + std::to_string(width) + " holds");
    }
    return tagBytes(numberOf(record)) + fieldBytes(record.text, record.terminated, width - NUMBER, settings);
  }
  std::string bytes = markBytes(record);
  if (bytes.size() > width) {
    throw SourceError(record.sourceLine, "the record is longer than the width (" + std::to_string(width) + ")");
  }
  bytes.resize(width, static_cast<char>(settings.padding));
  return bytes;
}

namespace {

CompiledLesson build(const LessonPlan& plan, std::vector<SourceError>* mistakes) {
  CompiledLesson compiled;
  std::string lesson;
  // recordBytes throws before anything is appended, so a record with a mistake is missing from the
  // bytes and later ones move up. With a list of mistakes the result is therefore good only for
  // finding more of them.
  for (const auto& record : plan.records) noting(mistakes, [&] { lesson += recordBytes(record, plan.settings); });
  if (plan.settings.lessonSize) lesson.resize(*plan.settings.lessonSize, '\0');
  compiled.lesson.assign(lesson.begin(), lesson.end());
  noting(mistakes, [&] { compiled.index = buildIndex(plan, mistakes); });
  // Not wrapped in noting, since checkTerminators notes each of its mistakes itself and goes on to
  // the next record.
  compiled.warnings = buildWarnings(plan, mistakes);
  compiled.frames = static_cast<int>(std::ranges::count(plan.records, RecordForm::FrameHeader, &RecordStatement::form));
  compiled.labels = static_cast<int>(plan.labels.size());
  compiled.recordFileName = recordFileNameOf(plan);
  return compiled;
}

}  // namespace

// With no list to note them in, the first mistake is thrown as a SourceError.
CompiledLesson buildLesson(const LessonPlan& plan) { return build(plan, nullptr); }

CompiledLesson compile(std::string_view source) { return buildLesson(parseSource(source)); }

// Parses and builds with one shared list and drops the built lesson.
std::vector<SourceError> sourceMistakes(std::string_view source) {
  std::vector<SourceError> mistakes;
  build(parseSource(source, &mistakes), &mistakes);
  // The parser's mistakes all come before those of the build, so they are sorted by line; the
  // stable sort keeps the order found within a line.
  std::stable_sort(mistakes.begin(), mistakes.end(), [](const SourceError& a, const SourceError& b) { return a.line() < b.line(); });
  return mistakes;
}

}  // namespace ks::lesson
