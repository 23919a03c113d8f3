#include "instructor/author/author_lesson.h"

#include <array>
#include <optional>

namespace ks {
namespace {

using lesson::RecordForm;
using lesson::RecordStatement;

constexpr std::array<int, 5> DISPLAY_ROWS = {0, 15, 15, 12, 24};
constexpr std::array<std::string_view, 5> KIND_NAMES = {"", "question", "truefalse", "matching", "text"};

std::string recordNote(long record, std::string_view what) {
  return "record " + std::to_string(record) + ": " + std::string(what) + " left out";
}

// Reads the plan's records in file order into frames; whatever has no place in them becomes a
// note, so that the instructor knows before saving what the saved lesson will lack.
class FrameReader {
 public:
  FrameReader(const lesson::LessonPlan& plan, AuthorLesson& lesson) : plan_(plan), lesson_(lesson) {}

  void read() {
    for (const lesson::LabelStatement& label : plan_.labels) labels_.emplace(label.record, label.text);
    for (std::size_t i = 0; i < plan_.records.size() && !ended_; ++i) take(plan_.records[i], static_cast<long>(i) + 1);
    for (const auto& [record, text] : labels_)
      lesson_.notes.push_back("label " + text + " (record " + std::to_string(record) + ") names no frame header; left out");
  }

 private:
  enum class Block { None, Frame, Options };

  void take(const RecordStatement& record, long number) {
    switch (record.form) {
      case RecordForm::FrameHeader: return startFrame(record, number);
      case RecordForm::OptionsHeader:
        block_ = Block::Options;
        if (record.numbered) lesson_.options.push_back(asOption(record));
        return;
      case RecordForm::Line: return line(record, number);
      case RecordForm::EndOfBlock: block_ = Block::None; return;
      case RecordForm::Registration:
        if (number == 1) {
          lesson_.recordFile = record.text;
          return;
        }
        lesson_.notes.push_back(recordNote(number, "a registration record after the first record"));
        return;
      case RecordForm::EndOfLesson:
        ended_ = true;
        if (static_cast<std::size_t>(number) < plan_.records.size())
          lesson_.notes.push_back("the records after the end of the lesson (record " + std::to_string(number) + ") left out");
        return;
      case RecordForm::Raw:
        // Read as the presenter reads it, such a record ends the frame or block it stands in.
        block_ = Block::None;
        lesson_.notes.push_back(recordNote(number, "a raw record"));
        return;
    }
  }

  static RecordStatement asOption(const RecordStatement& header) {
    RecordStatement option = header;
    option.form = RecordForm::Line;
    option.numbered = false;
    return option;
  }

  void startFrame(const RecordStatement& record, long number) {
    block_ = Block::Frame;
    AuthorFrame& frame = lesson_.frames.emplace_back();
    frame.type = record.frameType;
    const auto label = labels_.find(number);
    if (label != labels_.end()) {
      frame.label = label->second;
      labels_.erase(label);
    }
    if (record.numbered) line(record, number);
  }

  void line(const RecordStatement& record, long number) {
    if (block_ == Block::Options) {
      lesson_.options.push_back(record);
      return;
    }
    if (block_ == Block::None) return lesson_.notes.push_back(recordNote(number, "a line outside any frame"));
    if (record.number < 1 || record.number > AUTHOR_FRAME_LINES)
      return lesson_.notes.push_back(recordNote(number, "line " + std::to_string(record.number)));
    lesson_.frames.back().setLine(record.number, record.text);
  }

  const lesson::LessonPlan& plan_;
  AuthorLesson& lesson_;
  std::map<long, std::string> labels_;  // by the record they name
  Block block_ = Block::None;
  bool ended_ = false;
};

void noteSettings(const lesson::LessonSettings& settings, std::vector<std::string>& notes) {
  if (settings.labelCount) notes.push_back("the label count given apart from the labels left out");
  if (settings.lessonSize) notes.push_back("the lesson file's size given apart from its records left out");
  if (settings.indexSize) notes.push_back("the index's size given apart from its labels left out");
  if (!settings.indexPatches.empty()) notes.push_back("the bytes laid over the index left out");
}

RecordStatement statement(RecordForm form) {
  RecordStatement record;
  record.form = form;
  return record;
}

// A line whose text leaves no room for the terminator, or holds it, is written without one, as
// the compiler allows; every other line ends at the terminator.
RecordStatement lineStatement(const AuthorLesson& lesson, int number, const std::string& text) {
  RecordStatement record = statement(RecordForm::Line);
  record.number = static_cast<std::int16_t>(number);
  record.text = text;
  record.terminated = static_cast<int>(text.size()) < lesson.lineLength() &&
                      text.find(static_cast<char>(lesson.settings.terminator)) == std::string::npos;
  return record;
}

}  // namespace

const std::string& AuthorFrame::line(int n) const {
  static const std::string none;
  const auto found = lines.find(n);
  return found == lines.end() ? none : found->second;
}

void AuthorFrame::setLine(int n, std::string text) {
  if (text.empty()) {
    lines.erase(n);
    return;
  }
  lines[n] = std::move(text);
}

int displayRows(int frameType) {
  return frameType >= 1 && frameType <= 4 ? DISPLAY_ROWS[static_cast<std::size_t>(frameType)] : 0;
}

std::string_view frameKindName(int frameType) {
  return frameType >= 1 && frameType <= 4 ? KIND_NAMES[static_cast<std::size_t>(frameType)] : "";
}

AuthorLesson newLesson(int width, std::string_view recordFile) {
  AuthorLesson lesson;
  lesson.settings.width = static_cast<std::int16_t>(width);
  lesson.recordFile = std::string(recordFile);
  lesson.frames.emplace_back();
  return lesson;
}

AuthorLesson lessonFromSource(std::string_view source) {
  const lesson::LessonPlan plan = lesson::parseSource(source);
  AuthorLesson lesson;
  lesson.settings.width = plan.settings.width;
  lesson.settings.terminator = plan.settings.terminator;
  lesson.settings.labelFieldLength = plan.settings.labelFieldLength;
  lesson.settings.padding = plan.settings.padding;
  noteSettings(plan.settings, lesson.notes);
  FrameReader(plan, lesson).read();
  return lesson;
}

// The records sourceOf writes: the registration record, the option block with its header and
// "gen", and each frame's header, lines and "gen".
long frameRecord(const AuthorLesson& lesson, std::size_t frame) {
  long record = 1;
  if (!lesson.recordFile.empty()) ++record;
  if (!lesson.options.empty()) record += 2 + static_cast<long>(lesson.options.size());
  for (std::size_t i = 0; i < frame && i < lesson.frames.size(); ++i)
    record += 2 + static_cast<long>(lesson.frames[i].lines.size());
  return record;
}

std::string sourceOf(const AuthorLesson& lesson) {
  lesson::LessonPlan plan;
  plan.settings = lesson.settings;
  std::vector<RecordStatement>& records = plan.records;
  if (!lesson.recordFile.empty()) {
    RecordStatement registration = statement(RecordForm::Registration);
    registration.text = lesson.recordFile;
    records.push_back(registration);
  }
  if (!lesson.options.empty()) {
    records.push_back(statement(RecordForm::OptionsHeader));
    records.insert(records.end(), lesson.options.begin(), lesson.options.end());
    records.push_back(statement(RecordForm::EndOfBlock));
  }
  for (const AuthorFrame& frame : lesson.frames) {
    RecordStatement header = statement(RecordForm::FrameHeader);
    header.frameType = frame.type;
    records.push_back(header);
    if (!frame.label.empty()) {
      lesson::LabelStatement label;
      label.text = frame.label;
      label.record = static_cast<long>(records.size());
      label.placed = true;
      plan.labels.push_back(label);
    }
    for (const auto& [number, text] : frame.lines) records.push_back(lineStatement(lesson, number, text));
    records.push_back(statement(RecordForm::EndOfBlock));
  }
  records.push_back(statement(RecordForm::EndOfLesson));
  return lesson::writeSource(plan);
}

}  // namespace ks
