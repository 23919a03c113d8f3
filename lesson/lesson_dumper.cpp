// Turns a lesson file and its index back into source. Each record gets the most readable
// statement that compiles to its exact bytes; what no statement says (odd bytes in the index)
// becomes index-patch lines, so any pair of files comes back byte for byte.
#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

#include "lesson/lesson_plan.h"
#include "lesson/source_words.h"

namespace ks::lesson {
namespace {

// Works by guess and proof. The index header gives the settings, each lesson record is matched
// against candidate statements by rebuilding its bytes, and the label entries are read and tied to
// records. The index is then built from that plan and compared with the real one, so whatever the
// plan does not reproduce ends up as a patch. The steps share one LessonPlan and depend on their
// order: settings before records, records before label placement, patches last. The finished
// source is compiled again before it is handed out.
constexpr long PATCH_GAP = 8;         // differences closer than this share one patch
constexpr int MAX_READABLE_NUMBER = 9999;  // larger record numbers are text marks, shown raw

// Does no bounds check: both bytes must exist. planFor pads the header to full length and
// readLabels checks that the entry fits before either calls this.
std::int16_t int16At(std::string_view bytes, std::size_t offset) {
  auto low = static_cast<std::uint8_t>(bytes[offset]);
  auto high = static_cast<std::uint8_t>(bytes[offset + 1]);
  return static_cast<std::int16_t>(low | (high << 8));
}

// Bytes that are all padding, or none at all, give an empty string.
std::string withoutTrailing(std::string_view bytes, char padding) {
  std::size_t end = bytes.find_last_not_of(padding);
  return std::string(bytes.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// The byte most records end with: what the writer of the lesson filled them with.
std::uint8_t detectPadding(std::string_view lesson, std::size_t width) {
  // Counts only the last byte of whole records; a short tail is left out. On a tie the lowest byte
  // value wins, and a lesson without one whole record gets a blank.
  std::array<long, 256> counts{};
  for (std::size_t end = width; end <= lesson.size(); end += width) {
    ++counts[static_cast<std::uint8_t>(lesson[end - 1])];
  }
  auto most = std::max_element(counts.begin(), counts.end());
  return *most == 0 ? ' ' : static_cast<std::uint8_t>(most - counts.begin());
}

// Finds the statement for one record by trial: the settings must already hold the terminator and
// padding, because both shape the candidates and the bytes they are compared with.
class RecordReader {
 public:
  explicit RecordReader(const LessonSettings& settings) : settings_(settings) {}

  RecordStatement statementFor(const std::string& record) const {
    // The first exact match wins, so the order in which candidates are added is the order of
    // preference. A candidate may be a loose guess, since one that loses a byte fails the
    // comparison.
    for (const auto& candidate : candidates(record)) {
      if (recordBytes(candidate, settings_) == record) return candidate;
    }
    return raw(record);  // always exact: the bytes themselves
  }

 private:
  std::vector<RecordStatement> candidates(const std::string& record) const {
    std::vector<RecordStatement> found;
    std::string_view view = record;
    if (view.starts_with(REGISTRATION_MARK)) {
      // The text is what stands between the mark and the first comma; a registration record
      // without a comma gets no candidate of this form.
      std::size_t comma = view.find(',', REGISTRATION_MARK.size());
      if (comma != std::string_view::npos) {
        found.push_back(marked(RecordForm::Registration, record.substr(REGISTRATION_MARK.size(), comma - REGISTRATION_MARK.size())));
      }
    }
    if (view.starts_with(END_MARKER)) found.push_back(marked(RecordForm::EndOfLesson, {}));
    if (view.starts_with(END_OF_BLOCK_MARK)) found.push_back(marked(RecordForm::EndOfBlock, {}));
    if (view.starts_with(HEADER_MARK)) addTextHeaders(view, found);
    if (view.size() < RECORD_NUMBER_LENGTH) return found;
    const auto number = static_cast<std::int16_t>(recordNumberOf(view));
    if (number >= -MAX_READABLE_NUMBER && number <= MAX_READABLE_NUMBER) addNumbered(number, view, found);
    return found;
  }

  static RecordStatement marked(RecordForm form, std::string text) {
    RecordStatement statement;
    statement.form = form;
    statement.text = std::move(text);
    return statement;
  }

  static void addTextHeaders(std::string_view record, std::vector<RecordStatement>& found) {
    for (int type = 0; type < static_cast<int>(HEADER_KINDS.size()); ++type) {
      if (record.substr(HEADER_MARK.size()).starts_with(HEADER_KINDS[type])) {
        RecordStatement statement = marked(type == 0 ? RecordForm::OptionsHeader : RecordForm::FrameHeader, {});
        statement.frameType = type;
        found.push_back(statement);
      }
    }
  }

  void addNumbered(std::int16_t number, std::string_view record, std::vector<RecordStatement>& found) const {
    RecordStatement statement;
    statement.form = RecordForm::Line;
    statement.number = number;
    if (headerType(number) != 0 && headerLine(number) <= FRAME_LINES) {
      statement.form = RecordForm::FrameHeader;
      statement.frameType = headerType(number);
      statement.number = static_cast<std::int16_t>(headerLine(number));
      statement.numbered = true;
    } else if (isOptionBlockNumber(number)) {
      statement.form = RecordForm::OptionsHeader;
      statement.number = static_cast<std::int16_t>(optionOf(number));
      statement.numbered = true;
    }
    std::string_view body = record.substr(RECORD_NUMBER_LENGTH);
    std::size_t end = body.find(static_cast<char>(settings_.terminator));
    // The text cut at the terminator is tried first. If bytes after the terminator make that one
    // differ from the record, the second candidate keeps the whole body, terminator included, less
    // its trailing padding.
    if (end != std::string_view::npos) {
      statement.text = std::string(body.substr(0, end));
      statement.terminated = true;
      found.push_back(statement);
    }
    statement.text = withoutTrailing(body, static_cast<char>(settings_.padding));
    statement.terminated = false;
    found.push_back(statement);
  }

  RecordStatement raw(const std::string& record) const {
    return marked(RecordForm::Raw, withoutTrailing(record, static_cast<char>(settings_.padding)));
  }

  // Held by reference, so the settings must outlive the reader; planFor keeps both in the same
  // scope.
  const LessonSettings& settings_;
};

// The label's text, or the whole field when it is not text, terminator and padding.
std::string labelText(std::string_view field, const LessonSettings& settings) {
  std::size_t end = field.find(static_cast<char>(settings.terminator));
  if (end == std::string_view::npos) return std::string(field);
  std::string_view rest = field.substr(end + 1);
  bool padded = rest.find_first_not_of(static_cast<char>(settings.padding)) == std::string_view::npos;
  return std::string(padded ? field.substr(0, end) : field);
}

void readLabels(std::string_view index, std::int16_t count, LessonPlan& plan) {
  const LessonSettings& settings = plan.settings;
  int length = settings.labelFieldLength;
  // The range check also protects labelEntryAt, which divides by the entries per record: a field
  // of 126 gives one entry of 128 bytes, a field of 127 would give none and a division by zero.
  if (count > 0 && length >= 0 && length <= MAX_LABEL_FIELD) {
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
      const std::size_t at = labelEntryAt(k, length);
      // An entry cut off by the end of the index is not read as a label; its bytes are left to
      // patchIndex.
      if (at + labelEntryLength(length) > index.size()) break;
      LabelStatement label;
      label.text = labelText(index.substr(at, length), settings);
      label.record = int16At(index, at + length);
      plan.labels.push_back(std::move(label));
    }
  }
  // The stored count is kept only when it differs from the labels read. A count of 10 in an index
  // with room for 7 entries gives 7 labels and a labelCount of 10; a negative count is kept the
  // same way.
  if (count != static_cast<long>(plan.labels.size())) plan.settings.labelCount = count;
}

// A label is written just before its record when the labels before it allow that; otherwise
// with its record number.
void placeLabels(LessonPlan& plan) {
  long next = 1;
  long afterLast = static_cast<long>(plan.records.size()) + 1;
  for (auto& label : plan.labels) {
    // Placed labels must never step back: for records 3, 7, 5, 8 the third is not placed, and
    // since it leaves next at 7, the fourth still is. Several labels may share a record, and one
    // may stand just after the last record.
    label.placed = label.record >= next && label.record <= afterLast;
    if (label.placed) next = label.record;
  }
}

// Needs the plan complete but for the index size and patches, because the index built here is the
// base the patches are measured against.
void patchIndex(std::string_view index, LessonPlan& plan) {
  std::vector<std::uint8_t> built = buildLesson(plan).index;
  if (built.size() != index.size()) plan.settings.indexSize = static_cast<long>(index.size());
  // Brings both to one length so they compare byte by byte; where the real index is longer, its
  // extra bytes are compared with zeros.
  built.resize(index.size(), 0);
  long size = static_cast<long>(index.size());
  for (long at = 0; at < size; ++at) {
    if (built[at] == static_cast<std::uint8_t>(index[at])) continue;
    long end = at + 1;
    // Each further difference moves the end and so the search window. Differences at offsets 10,
    // 15 and 30 give one patch of 6 bytes from 10 to 15 and another at 30.
    for (long look = end; look < size && look < end + PATCH_GAP; ++look) {
      if (built[look] != static_cast<std::uint8_t>(index[look])) end = look + 1;
    }
    // Patch positions count from 1, the loop from 0.
    plan.settings.indexPatches.push_back({at + 1, std::string(index.substr(at, end - at))});
    at = end - 1;
  }
}

LessonPlan planFor(std::string_view lesson, std::string_view index) {
  std::string header(index.substr(0, INDEX_RECORD_LENGTH));
  // A short or empty index reads as if zeros followed; a width of 0 then makes effectiveWidth
  // choose 80.
  header.resize(INDEX_RECORD_LENGTH, '\0');
  LessonPlan plan;
  LessonSettings& settings = plan.settings;
  settings.labelFieldLength = int16At(header, INDEX_LABEL_FIELD_AT);
  settings.terminator = static_cast<std::uint8_t>(header[INDEX_TERMINATOR_AT]);
  // The stored width is kept as it is, even when out of range, so that it can be written back; the
  // records are cut by the effective width.
  settings.width = int16At(header, INDEX_WIDTH_AT);
  auto width = static_cast<std::size_t>(effectiveWidth(settings.width));
  settings.padding = detectPadding(lesson, width);

  RecordReader reader(settings);
  for (std::size_t at = 0; at < lesson.size(); at += width) {
    std::string record(lesson.substr(at, width));
    record.resize(width, static_cast<char>(settings.padding));
    plan.records.push_back(reader.statementFor(record));
  }
  // The last record was filled up to full width above, so the true size has to be kept: 200 bytes
  // at width 80 give three records and a lessonSize of 200.
  if (lesson.size() % width != 0) settings.lessonSize = static_cast<long>(lesson.size());

  readLabels(index, int16At(header, INDEX_LABEL_COUNT_AT), plan);
  placeLabels(plan);
  patchIndex(index, plan);
  return plan;
}

// A view of the caller's bytes, not a copy. As char may be signed, bytes are cast back to uint8_t
// wherever their value counts.
std::string_view asText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::string dump(std::span<const std::uint8_t> lesson, std::span<const std::uint8_t> index) {
  std::string source = writeSource(planFor(asText(lesson), asText(index)));
  CompiledLesson again = compile(source);
  // Source that does not give back both files exactly is never returned; the caller gets a
  // logic_error instead.
  if (!std::ranges::equal(again.lesson, lesson) || !std::ranges::equal(again.index, index)) {
    throw std::logic_error("the dumped source does not give the same files back");
  }
  return source;
}

}  // namespace ks::lesson
