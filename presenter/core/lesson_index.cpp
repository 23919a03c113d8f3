#include "presenter/core/lesson_index.h"

#include <algorithm>

#include "presenter/core/presenter.h"

namespace ks {
namespace {

// A 16-bit number at a byte position from 0, low byte first.
int int16At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

void readHeader(Presenter& p, RandomFile& file) {
  const std::vector<std::uint8_t> header = file.read(1);
  LessonIndex& index = p.index;
  index.labelCount = int16At(header, INDEX_LABEL_COUNT_AT);
  index.labelFieldLength = int16At(header, INDEX_LABEL_FIELD_AT);
  index.terminatorChar = static_cast<char>(header[INDEX_TERMINATOR_AT]);
  index.lessonRecordLength = effectiveWidth(int16At(header, INDEX_WIDTH_AT));
  p.display.field.colMax = index.lessonRecordLength - 2;
  p.display.field.lenMax = index.lessonRecordLength - 2;
}

// The label field up to its first terminator, or the whole field.
std::string_view labelText(const std::vector<std::uint8_t>& record, std::size_t start, int fieldLength, char terminator) {
  // A view into the record's bytes, valid only while that record lives; the table keeps the string
  // normaliseTarget returns.
  std::string_view field(reinterpret_cast<const char*>(record.data()) + start, static_cast<std::size_t>(fieldLength));
  return field.substr(0, field.find(terminator));
}

// Entries run on from record 2; the table ends at labelCount entries, at the "end" label, or
// when it is full (the entries after the first MAX_LABELS cannot be reached).
void readLabels(Presenter& p, RandomFile& file, int entriesPerRecord) {
  LessonIndex& index = p.index;
  const int entryLength = labelEntryLength(index.labelFieldLength);
  const int wanted = std::min(index.labelCount, MAX_LABELS);
  for (long record = 2; static_cast<int>(index.labelTable.size()) < wanted; ++record) {
    const std::vector<std::uint8_t> bytes = file.read(record);
    for (int e = 0; e < entriesPerRecord && static_cast<int>(index.labelTable.size()) < wanted; ++e) {
      const std::size_t start = static_cast<std::size_t>(e * entryLength);
      const std::string_view text = labelText(bytes, start, index.labelFieldLength, index.terminatorChar);
      const std::size_t numberAt = start + static_cast<std::size_t>(index.labelFieldLength);
      index.labelTable.push_back({normaliseTarget(p, text), int16At(bytes, numberAt)});
      if (index.labelTable.back().label == END_LABEL) return;
    }
  }
}

}  // namespace

void readIndex(Presenter& p) {
  LocationMark here(p.errors.location, Location::ReadIndex);
  LessonIndex& index = p.index;
  index.labelTable.clear();
  {
    // File 2, closed again before anything is shown.
    const auto file = p.pc.dos.openRandomExisting(p.names.lessonDrive + p.names.indexFileName, INDEX_RECORD_LENGTH);
    readHeader(p, *file);
    if (index.labelCount > 0) {
      const int entryLength = labelEntryLength(index.labelFieldLength);
      const int entriesPerRecord = entryLength > 0 ? INDEX_RECORD_LENGTH / entryLength : 0;
      if (entriesPerRecord < 1 || entriesPerRecord > MAX_ENTRIES_PER_RECORD) unusableLessonStop(p);
      readLabels(p, *file, entriesPerRecord);
    }
  }
  index.haveLabels = index.labelCount > 0;
}

// The search runs from the front, so of two equal labels the first wins. The target must already
// be normalised.
std::optional<long> findLabel(const Presenter& p, std::string_view targetLabel) {
  for (const LabelEntry& entry : p.index.labelTable)
    if (entry.label == targetLabel) return entry.recordNumber;
  return std::nullopt;
}

}  // namespace ks
