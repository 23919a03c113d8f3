#include "instructor/author/author_lesson.h"

#include <algorithm>
#include <array>
#include <optional>

namespace ks {
namespace {

using lesson::RecordForm;
using lesson::RecordStatement;

constexpr std::array<std::string_view, 5> KIND_NAMES = {"", "question", "truefalse", "matching", "text"};

std::string recordNote(long record, std::string_view what) {
  return "record " + std::to_string(record) + ": " + std::string(what) + " left out";
}

// The option a header of the number form carries, as a line of the option block.
RecordStatement asOption(const RecordStatement& header) {
  RecordStatement option = header;
  option.form = RecordForm::Line;
  option.numbered = false;
  // The header's own layout is kept with the block, so leaving it here too would write the same
  // comments twice.
  option.layout = {};
  return option;
}

// Reads the plan's records in file order into frames; whatever has no place in them becomes a
// note, so that the instructor knows before saving what the saved lesson will lack.
class FrameReader {
 public:
  FrameReader(const lesson::LessonPlan& plan, AuthorLesson& lesson) : plan_(plan), lesson_(lesson) {}

  void read() {
    // Keyed by record number so that startFrame can claim the label of its header and erase it.
    // What is left after the pass names something other than a frame header that was read, and is
    // noted below.
    for (const lesson::LabelStatement& label : plan_.labels) labels_.emplace(label.record, label);
    // Records are numbered from 1, as the labels count them; the end of the lesson sets ended_ and
    // stops the pass.
    for (std::size_t i = 0; i < plan_.records.size() && !ended_; ++i) take(plan_.records[i], static_cast<long>(i) + 1);
    for (const auto& [record, label] : labels_)
      lesson_.notes.push_back("label " + label.text + " (record " + std::to_string(record) + ") names no frame header; left out");
  }

 private:
  enum class Block { None, Frame, Options };

  void take(const RecordStatement& record, long number) {
    switch (record.form) {
      case RecordForm::FrameHeader: return startFrame(record, number);
      case RecordForm::OptionsHeader:
        block_ = Block::Options;
        lesson_.optionsEndAtGen = false;
        lesson_.optionsLayout.before += record.layout.before;
        if (record.numbered) {
          lesson_.options.push_back(asOption(record));
          lesson_.optionsHeaderRead = record;
        } else {
          lesson_.optionsLayout = record.layout;
        }
        return;
      case RecordForm::Line: return line(record, number);
      case RecordForm::EndOfBlock: return endBlock(record, number);
      case RecordForm::Registration:
        if (number == 1) {
          lesson_.recordFile = record.text;
          lesson_.registrationLayout = record.layout;
          return;
        }
        lesson_.notes.push_back(recordNote(number, "a registration record after the first record"));
        return;
      case RecordForm::EndOfLesson:
        ended_ = true;
        lesson_.endLayout = record.layout;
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

  void endBlock(const RecordStatement& record, long number) {
    if (block_ == Block::None) return lesson_.notes.push_back(recordNote(number, "a gen outside any frame"));
    if (block_ == Block::Frame) {
      lesson_.frames.back().endsAtGen = true;
      lesson_.frames.back().endLayout = record.layout;
    } else if (block_ == Block::Options) {
      lesson_.optionsEndAtGen = true;
      lesson_.optionsEndLayout = record.layout;
    }
    block_ = Block::None;
  }


  void startFrame(const RecordStatement& record, long number) {
    block_ = Block::Frame;
    AuthorFrame& frame = lesson_.frames.emplace_back();
    frame.type = record.frameType;
    frame.headerRead = record;
    frame.endsAtGen = false;
    const auto label = labels_.find(number);
    if (label != labels_.end()) {
      frame.label = label->second.text;
      frame.labelRead = label->second;
      labels_.erase(label);
    }
    if (!record.numbered) return;
    frame.setLine(record.number, record.text);
    frame.lineOrder.push_back({record.number, std::nullopt});
  }

  // The record that gave a line its text so far is hidden by the one read now.
  static void hideEarlier(AuthorFrame& frame, int number) {
    const auto slot = std::find_if(frame.lineOrder.begin(), frame.lineOrder.end(),
                                   [number](const AuthorFrame::LineSlot& s) { return s.number == number && !s.hidden; });
    if (slot == frame.lineOrder.end()) return;
    const auto read = frame.linesRead.find(number);
    if (read != frame.linesRead.end()) {
      slot->hidden = read->second;
      return;
    }
    frame.headerHidden = true;  // the header carried it
    frame.lineOrder.erase(slot);
  }

  void line(const RecordStatement& record, long number) {
    if (block_ == Block::Options) {
      lesson_.options.push_back(record);
      return;
    }
    if (block_ == Block::None) return lesson_.notes.push_back(recordNote(number, "a line outside any frame"));
    if (record.number < 1 || record.number > FRAME_LINES)
      return lesson_.notes.push_back(recordNote(number, "line " + std::to_string(record.number)));
    AuthorFrame& frame = lesson_.frames.back();
    hideEarlier(frame, record.number);
    frame.setLine(record.number, record.text);
    frame.linesRead[record.number] = record;
    frame.lineOrder.push_back({record.number, std::nullopt});
  }

  const lesson::LessonPlan& plan_;
  AuthorLesson& lesson_;
  std::map<long, lesson::LabelStatement> labels_;  // by the record they name
  Block block_ = Block::None;
  bool ended_ = false;
};

// The counts and sizes follow from the records and labels, and a save does not carry over values
// given apart from them, so each one present is told to the instructor.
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
  // With room for 78 characters, a text of 77 gets the terminator and one of 78 does not.
  record.terminated = static_cast<int>(text.size()) < lesson.lineLength() &&
                      text.find(static_cast<char>(lesson.settings.terminator)) == std::string::npos;
  return record;
}

}  // namespace

const std::string& AuthorFrame::line(int n) const {
  // Static, so that the reference returned for an absent line stays valid after the call.
  static const std::string none;
  const auto found = lines.find(n);
  return found == lines.end() ? none : found->second;
}

void AuthorFrame::forgetSource() {
  labelRead.reset();
  headerRead.reset();
  headerHidden = false;
  linesRead.clear();
  lineOrder.clear();
  endLayout = {};
  endsAtGen = true;
}

// Leaves linesRead and lineOrder alone, so a retyped line keeps its comments and its place. The
// number is not checked here.
void AuthorFrame::setLine(int n, std::string text) {
  if (text.empty()) {
    lines.erase(n);
    return;
  }
  lines[n] = std::move(text);
}

std::vector<LongLine> longLines(const AuthorLesson& lesson) {
  std::vector<LongLine> found;
  // A width below 2 would make the length negative, and the conversion to an unsigned size would
  // turn that into a huge room that no line exceeds.
  const auto room = static_cast<std::size_t>(std::max(0, lesson.lineLength()));
  for (std::size_t f = 0; f < lesson.frames.size(); ++f)
    for (const auto& [number, text] : lesson.frames[f].lines)
      if (text.size() > room) found.push_back({f, number, text.size()});
  return found;
}

bool hasLongLine(const AuthorLesson& lesson, const AuthorFrame& frame) {
  const auto room = static_cast<std::size_t>(std::max(0, lesson.lineLength()));
  return std::any_of(frame.lines.begin(), frame.lines.end(), [&](const auto& line) { return line.second.size() > room; });
}

std::string longLineText(const AuthorLesson& lesson, const LongLine& line) {
  // The line must be longer than the room, as those from longLines are, or the unsigned
  // subtraction wraps. With 85 characters and room for 78 it gives 7.
  const std::size_t over = line.length - static_cast<std::size_t>(std::max(0, lesson.lineLength()));
  return "frame " + std::to_string(line.frame + 1) + ", line " + std::to_string(line.line) + ": " + std::to_string(line.length) +
         " characters, " + std::to_string(over) + " more than a line of this lesson holds";
}

int displayRows(int frameType) {
  return displayRowsOf(frameType);
}

std::string_view frameKindName(int frameType) {
  return frameType >= 1 && frameType <= 4 ? KIND_NAMES[static_cast<std::size_t>(frameType)] : "";
}

AuthorLesson newLesson(int width, std::string_view recordFile) {
  AuthorLesson lesson;
  lesson.settings.width = static_cast<std::int16_t>(width);
  lesson.recordFile = std::string(recordFile);
  // The default frame is an unlabelled text frame without lines. An empty record file name means
  // that no registration record is written.
  lesson.frames.emplace_back();
  return lesson;
}

AuthorLesson lessonFromSource(std::string_view source) {
  std::vector<lesson::SourceError> unread;
  const lesson::LessonPlan plan = lesson::parseSource(source, &unread);
  AuthorLesson lesson;
  for (const lesson::SourceError& error : unread)
    lesson.notes.push_back("line " + std::to_string(error.line()) + " not read (" + error.message() + "); kept as a comment");
  // Copied one by one, as the remaining settings are only noted. The width has to be in place
  // before longLines measures the lines below.
  lesson.settings.width = plan.settings.width;
  lesson.settings.terminator = plan.settings.terminator;
  lesson.settings.labelFieldLength = plan.settings.labelFieldLength;
  lesson.settings.padding = plan.settings.padding;
  lesson.layout.handWritten = plan.handWritten;
  lesson.layout.settingLines = plan.settingLines;
  lesson.layout.trailing = plan.trailing;
  lesson.layout.lineEnd = plan.lineEnd;
  noteSettings(plan.settings, lesson.notes);
  FrameReader(plan, lesson).read();
  // A source without any records gets no such note.
  if (!plan.records.empty() && std::none_of(plan.records.begin(), plan.records.end(), [](const RecordStatement& record) {
        return record.form == RecordForm::EndOfLesson;
      }))
    lesson.notes.push_back("no eof: the source may have been cut short; a save ends it with eof");
  for (const LongLine& line : longLines(lesson)) lesson.notes.push_back(longLineText(lesson, line) + "; kept whole");
  return lesson;
}

namespace {

// Whether the record that gives a line its text is written: the line is set, or the source gave
// it empty and it still is.
bool lineWritten(const AuthorFrame& frame, int number) {
  if (frame.lines.contains(number)) return true;
  const auto read = frame.linesRead.find(number);
  return read != frame.linesRead.end() && read->second.text.empty();
}

// The header as it was read while it says the same: the kind, and the line the number form
// carries (or, when a later record hides that line, while the later one is written).
// Otherwise a plain header after the comments that stood before it.
RecordStatement headerFor(const AuthorFrame& frame) {
  RecordStatement header = statement(RecordForm::FrameHeader);
  header.frameType = frame.type;
  if (!frame.headerRead) return header;
  const RecordStatement& read = *frame.headerRead;
  const bool lineSame = !read.numbered || (frame.headerHidden ? lineWritten(frame, read.number) : frame.line(read.number) == read.text);
  if (read.frameType == frame.type && lineSame) return read;
  header.layout = read.layout;
  return header;
}

// A line as it was read while its text is the same.
RecordStatement lineFor(const AuthorLesson& lesson, const AuthorFrame& frame, int number, const std::string& text) {
  RecordStatement fresh = lineStatement(lesson, number, text);
  const auto read = frame.linesRead.find(number);
  if (read == frame.linesRead.end()) return fresh;
  // Only a line that now fills its record exactly loses the terminator it was read with; one too
  // long for the width stays as it was, to be shortened.
  const bool fills = static_cast<int>(text.size()) == lesson.lineLength();
  // With room for 78, an unchanged text of 78 characters read with a terminator, from a wider
  // lesson, is written anew without it.
  if (read->second.text == text && !(fills && read->second.terminated)) return read->second;
  fresh.layout = read->second.layout;
  return fresh;
}

// One record of a frame's lines as it is written: the line's own text, or an earlier record
// that the next one of its number hides (written as it was read).
struct LineOut {
  int number = 0;
  const RecordStatement* hidden = nullptr;
};

// The frame's lines in the order the source gave them; a line the source did not have goes
// before the first of them with a higher number (all in number order for a frame made here).
std::vector<LineOut> lineOrderOf(const AuthorFrame& frame) {
  const auto given = [&frame](int number) {
    return std::any_of(frame.lineOrder.begin(), frame.lineOrder.end(),
                       [number](const AuthorFrame::LineSlot& slot) { return slot.number == number && !slot.hidden; });
  };
  std::vector<int> added;
  for (const auto& [number, text] : frame.lines)
    if (!given(number)) added.push_back(number);
  std::vector<LineOut> order;
  auto next = added.begin();
  for (const AuthorFrame::LineSlot& slot : frame.lineOrder) {
    if (!lineWritten(frame, slot.number)) continue;
    for (; next != added.end() && *next < slot.number; ++next) order.push_back({*next});
    order.push_back({slot.number, slot.hidden ? &*slot.hidden : nullptr});
  }
  for (; next != added.end(); ++next) order.push_back({*next});
  return order;
}

// The option block as it was read while its first option is the one its header carried.
void addOptions(const AuthorLesson& lesson, std::vector<RecordStatement>& records) {
  // Without options no header or "gen" is written either, even if the source had an empty block.
  if (lesson.options.empty()) return;
  const std::optional<RecordStatement>& read = lesson.optionsHeaderRead;
  const RecordStatement& first = lesson.options.front();
  auto options = lesson.options.begin();
  if (read && first.number == read->number && first.text == read->text && first.terminated == read->terminated) {
    records.push_back(*read);
    // The header just written carries the first option, so the copy starts at the second.
    ++options;
  } else {
    RecordStatement header = statement(RecordForm::OptionsHeader);
    header.layout = lesson.optionsLayout;
    records.push_back(header);
  }
  records.insert(records.end(), options, lesson.options.end());
  if (!lesson.optionsEndAtGen) return;
  RecordStatement end = statement(RecordForm::EndOfBlock);
  end.layout = lesson.optionsEndLayout;
  records.push_back(end);
}

void addFrame(const AuthorLesson& lesson, const AuthorFrame& frame, lesson::LessonPlan& plan, std::vector<long>* headers) {
  std::vector<RecordStatement>& records = plan.records;
  RecordStatement header = headerFor(frame);
  const int headerLine = header.numbered ? header.number : 0;
  if (!frame.label.empty()) {
    lesson::LabelStatement label = frame.labelRead ? *frame.labelRead : lesson::LabelStatement{};
    label.text = frame.label;
    label.record = static_cast<long>(records.size()) + 1;
    label.placed = true;
    plan.labels.push_back(label);
  } else if (frame.labelRead) {
    header.layout.before.insert(0, frame.labelRead->layout.before);  // the frame's comments stay with it
  }
  records.push_back(header);
  if (headers) headers->push_back(static_cast<long>(records.size()));
  for (const LineOut& out : lineOrderOf(frame)) {
    if (out.hidden) records.push_back(*out.hidden);
    else if (out.number != headerLine || frame.headerHidden) records.push_back(lineFor(lesson, frame, out.number, frame.line(out.number)));
  }
  if (!frame.endsAtGen) return;
  RecordStatement end = statement(RecordForm::EndOfBlock);
  end.layout = frame.endLayout;
  records.push_back(end);
}

// The plan of the lesson as the Author holds it; the header record of each frame in headers.
lesson::LessonPlan planOf(const AuthorLesson& lesson, std::vector<long>* headers) {
  // The layout carries no records or labels from the reading, so the plan starts empty and takes
  // them all from the lesson as it is now.
  lesson::LessonPlan plan = lesson.layout;
  plan.settings = lesson.settings;
  std::vector<RecordStatement>& records = plan.records;
  // Has to be the first record, as the reader accepts a registration nowhere else.
  if (!lesson.recordFile.empty()) {
    RecordStatement registration = statement(RecordForm::Registration);
    registration.text = lesson.recordFile;
    registration.layout = lesson.registrationLayout;
    records.push_back(registration);
  }
  addOptions(lesson, records);
  // One header number is added per frame, in frame order, so headers[i] belongs to frame i.
  for (const AuthorFrame& frame : lesson.frames) addFrame(lesson, frame, plan, headers);
  RecordStatement end = statement(RecordForm::EndOfLesson);
  end.layout = lesson.endLayout;
  records.push_back(end);
  return plan;
}

}  // namespace

// Builds the whole plan to count the records. With a registration, a plain option header, two
// options and their "gen", the first frame's header is record 6. A frame index past the end gives
// 1.
long frameRecord(const AuthorLesson& lesson, std::size_t frame) {
  std::vector<long> headers;
  planOf(lesson, &headers);
  return frame < headers.size() ? headers[frame] : 1;
}

std::string sourceOf(const AuthorLesson& lesson) { return lesson::writeSource(planOf(lesson, nullptr)); }

}  // namespace ks
