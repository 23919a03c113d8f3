#include "lesson/lesson_reading.h"

#include <algorithm>
#include <string_view>

namespace ks {
namespace {

constexpr int INDEX_RECORD = 128;
constexpr int MAX_LABELS = 130;
constexpr int REGISTRATION_NAME_LENGTH = 12;

int int16At(std::span<const std::uint8_t> bytes, std::size_t at) {
  if (at + 1 >= bytes.size()) return 0;
  return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Record n (from 1) of the lesson file; past the end, zero bytes as a random read gives them.
std::string recordAt(std::span<const std::uint8_t> lesson, long n, int width) {
  std::string record(static_cast<std::size_t>(width), '\0');
  const std::size_t start = static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(width);
  for (std::size_t i = 0; i < record.size() && start + i < lesson.size(); ++i)
    record[i] = static_cast<char>(lesson[start + i]);
  return record;
}

long recordCount(std::span<const std::uint8_t> lesson, int width) {
  return static_cast<long>((lesson.size() + static_cast<std::size_t>(width) - 1) / static_cast<std::size_t>(width));
}

int tagOf(std::string_view record) {
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(record[0]) | (static_cast<std::uint8_t>(record[1]) << 8));
}

std::string textOf(std::string_view record, char terminator) {
  const std::string_view rest = record.substr(2);
  return std::string(rest.substr(0, rest.find(terminator)));
}

enum class Kind { Registration, End, Gen, TextHeader, OptionsHeader, NumberHeader, Line, Bad };

struct Classified {
  Kind kind = Kind::Bad;
  int frameType = 0;
  int line = 0;
};

Classified classify(std::string_view record) {
  if (record.starts_with("r=")) return {Kind::Registration};
  if (record.starts_with("//eof")) return {Kind::End};
  if (record.starts_with("gen")) return {Kind::Gen};
  if (record.starts_with("mc")) {
    const std::string_view kind = record.substr(3, 5);
    if (kind == "text ") return {Kind::TextHeader, 4};
    if (kind == "ques ") return {Kind::TextHeader, 1};
    if (kind == "match") return {Kind::TextHeader, 3};
    if (kind == "cfmx ") return {Kind::OptionsHeader};
    if (kind.starts_with("tf ")) return {Kind::TextHeader, 2};
    return {Kind::Bad};
  }
  const int tag = tagOf(record);
  if (tag >= 1 && tag <= MAX_FRAME_LINES) return {Kind::Line, 0, tag};
  if (tag > 1000 && tag < 5000 && tag % 1000 != 0) return {Kind::NumberHeader, tag / 1000, tag % 1000};
  if (tag > 5000 && tag < 6000) return {Kind::OptionsHeader};
  return {Kind::Bad};
}

void readLabels(std::span<const std::uint8_t> index, int count, int fieldLength, char terminator, ReadLesson& read) {
  if (count <= 0) return;
  // The presenter refuses a field that gives no entry a record, or more than 42 (under 1 byte).
  if (fieldLength < 1 || fieldLength > INDEX_RECORD - 2) {
    read.unusableRecord = -1;
    read.unusableReason = "the index's label field is " + std::to_string(fieldLength) + " characters wide";
    return;
  }
  const int perRecord = INDEX_RECORD / (fieldLength + 2);
  std::vector<ReadLabel>* labels = &read.labels;
  for (int k = 1; k <= std::min(count, MAX_LABELS); ++k) {
    const std::size_t record = 1 + static_cast<std::size_t>((k - 1) / perRecord);
    const std::size_t at = record * INDEX_RECORD + static_cast<std::size_t>((k - 1) % perRecord) * (fieldLength + 2);
    std::string field;
    for (int i = 0; i < fieldLength && at + i < index.size(); ++i) field += static_cast<char>(index[at + i]);
    field = field.substr(0, field.find(terminator));
    labels->push_back({normalisedTarget(field), int16At(index, at + fieldLength), k});
    if (labels == &read.labels && labels->back().text == "end") labels = &read.unread;
  }
}

class FrameReader {
 public:
  FrameReader(std::span<const std::uint8_t> lesson, ReadLesson& read, char terminator)
      : lesson_(lesson), read_(read), terminator_(terminator), last_(recordCount(lesson, read.width)) {}

  void run() {
    for (long k = 1; k <= last_;) {
      const std::string record = recordAt(lesson_, k, read_.width);
      const Classified c = classify(record);
      switch (c.kind) {
        case Kind::End: return;
        case Kind::Registration:
          if (k == 1) read_.recordFileName = registrationName(record);
          ++k;
          break;
        case Kind::OptionsHeader: k = skipOptions(k + 1); break;
        case Kind::TextHeader:
        case Kind::NumberHeader:
          if (c.kind == Kind::NumberHeader && (c.line < 1 || c.line > MAX_FRAME_LINES))
            return unusable(k, "a frame header names a line outside 1 to 150");
          if (!readFrame(k, c)) return;
          break;
        default: return unusable(k, "a frame header was expected here");
      }
    }
    unusable(last_ + 1, "the lesson runs past its end without \"eof\"");
  }

 private:
  static std::string registrationName(std::string_view record) {
    std::string name(record.substr(2));
    name = name.substr(0, name.find_first_of(",\r\n"));
    name.erase(name.find_last_not_of(' ') + 1);
    return name.substr(0, REGISTRATION_NAME_LENGTH);
  }

  long skipOptions(long k) {
    for (; k <= last_; ++k) {
      const std::string record = recordAt(lesson_, k, read_.width);
      if (record.starts_with("gen")) return k + 1;
      if (tagOf(record) > 1000) return k;
    }
    return k;
  }

  // Reads the frame whose header is record k; false when the presenter would stop in it.
  bool readFrame(long& k, const Classified& header) {
    ReadFrame frame;
    frame.type = header.frameType;
    frame.record = k;
    const std::string headerRecord = recordAt(lesson_, k, read_.width);
    if (header.kind == Kind::NumberHeader) frame.lines[header.line] = {textOf(headerRecord, terminator_), k};
    for (++k; k <= last_; ++k) {
      const std::string record = recordAt(lesson_, k, read_.width);
      if (record.starts_with("gen")) {
        ++k;
        break;
      }
      const int tag = tagOf(record);
      if (tag > 1000) break;
      if (tag < 1 || tag > MAX_FRAME_LINES) {
        read_.frames.push_back(frame);
        unusable(k, "a frame line is numbered outside 1 to 150");
        return false;
      }
      frame.lines[tag] = {textOf(record, terminator_), k};
    }
    read_.frames.push_back(frame);
    return true;
  }

  void unusable(long k, std::string reason) {
    read_.unusableRecord = k;
    read_.unusableReason = std::move(reason);
  }

  std::span<const std::uint8_t> lesson_;
  ReadLesson& read_;
  char terminator_;
  long last_;
};

}  // namespace

std::string normalisedTarget(std::string_view target) {
  std::string text;
  for (const char c : target) {
    if (c == ' ') continue;
    text += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (text.starts_with('!')) text.erase(0, 1);
  return text;
}

bool isSet(std::string_view line) { return !line.empty() && line[0] != ' '; }

ReadLesson readLessonFiles(std::span<const std::uint8_t> lesson, std::span<const std::uint8_t> index) {
  ReadLesson read;
  const int storedWidth = int16At(index, 61);
  read.width = storedWidth <= 0 || storedWidth > 128 ? 80 : storedWidth;
  read.labelFieldLength = int16At(index, 2);
  const char terminator = index.size() > 59 ? static_cast<char>(index[59]) : '\0';
  readLabels(index, int16At(index, 0), read.labelFieldLength, terminator, read);
  FrameReader(lesson, read, terminator).run();
  return read;
}

}  // namespace ks
