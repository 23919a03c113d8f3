// Writes a plan as lesson source: settings first, then the records in file order with each label
// just before the record it names, lines of a frame or option block indented under their header.
#include "tools/lesson/lesson_plan.h"
#include "tools/lesson/source_text.h"
#include "tools/lesson/source_words.h"

namespace ks::lesson {
namespace {

// The byte goes through encodeText as a one-character text, so it is written in the same notation
// as the text of a record.
std::string byteSetting(std::string_view word, std::uint8_t byte) {
  return std::string(word) + " " + encodeText(std::string(1, static_cast<char>(byte))) + "\n";
}

std::string settingsSource(const LessonSettings& settings) {
  std::string out = "width " + std::to_string(settings.width) + "\n";
  out += byteSetting("terminator", settings.terminator);
  out += "label-field " + std::to_string(settings.labelFieldLength) + "\n";
  // Written only where it differs from the value a default LessonSettings holds; the three
  // optional settings below appear only when the plan carries them.
  if (settings.padding != LessonSettings{}.padding) out += byteSetting("padding", settings.padding);
  if (settings.labelCount) out += "label-count " + std::to_string(*settings.labelCount) + "\n";
  if (settings.lessonSize) out += "lesson-size " + std::to_string(*settings.lessonSize) + "\n";
  if (settings.indexSize) out += "index-size " + std::to_string(*settings.indexSize) + "\n";
  return out + "\n";
}

// One bar marks a terminated record and two an unterminated one: number 7 gives "7|" or "7||"
// before the text. encodeText is told the same flag.
std::string numberedText(int number, const RecordStatement& record) {
  std::string out = std::to_string(number) + (record.terminated ? "|" : "||");
  return out + encodeText(record.text, record.terminated);
}

// An empty text leaves the word alone on its line, without a trailing space.
std::string withText(std::string_view word, const std::string& text) {
  return text.empty() ? std::string(word) : std::string(word) + " " + encodeText(text);
}

std::string recordSource(const RecordStatement& record) {
  switch (record.form) {
    case RecordForm::FrameHeader: {
      std::string out = "frame " + std::string(frameKindWord(record.frameType));
      return record.numbered ? out + " " + numberedText(record.number, record) : out;
    }
    case RecordForm::OptionsHeader: return record.numbered ? "options " + numberedText(record.number, record) : "options";
    case RecordForm::Registration: return withText("register", record.text);
    case RecordForm::EndOfLesson: return "eof";
    case RecordForm::EndOfBlock: return "gen";
    case RecordForm::Raw: return withText("raw", record.text);
    case RecordForm::Line: break;
  }
  std::string number = std::to_string(record.number);
  // 7 becomes "  7" and 42 becomes " 42"; a number of three digits or more stays as it is.
  if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');  // line numbers in a column
  return number + (record.terminated ? "|" : "||") + encodeText(record.text, record.terminated);
}

bool startsBlock(const RecordStatement& record) {
  return record.form == RecordForm::FrameHeader || record.form == RecordForm::OptionsHeader;
}

class SourceBuilder {
 public:
  explicit SourceBuilder(const LessonPlan& plan) : plan_(plan) {}

  std::string build() {
    out_ = settingsSource(plan_.settings);
    for (const auto& label : plan_.labels) {
      if (label.placed) {
        // label.record counts from 1. A label on record 5 first writes the records up to 4, so
        // records[4] follows it. A label whose record is already written moves nothing and lands
        // where the output stands.
        recordsUpTo(label.record - 1);
        // The blank line goes above the label, and labelJustWritten_ then keeps recordsUpTo from
        // parting the label from its block.
        blankLineBeforeBlock();
        out_ += withText("label", label.text) + "\n";
        labelJustWritten_ = true;
      } else {
        // A label that is not placed names its record by number, so no records are written ahead
        // of it.
        out_ += withText("label-at " + std::to_string(label.record), label.text) + "\n";
      }
    }
    // Writes what follows the last placed label, or all the records when there is none.
    recordsUpTo(static_cast<long>(plan_.records.size()));
    for (const auto& patch : plan_.settings.indexPatches) {
      out_ += "index-patch " + std::to_string(patch.position) + " " + encodeText(patch.bytes) + "\n";
    }
    return out_;
  }

 private:
  void recordsUpTo(long last) {
    for (; written_ < last; ++written_) {
      const RecordStatement& record = plan_.records[written_];
      if (startsBlock(record)) {
        if (!labelJustWritten_) blankLineBeforeBlock();
        inBlock_ = true;
      } else if (record.form != RecordForm::Line) {
        // Any form but a header or a line closes the block, so this record and the lines after it
        // are not indented until the next header.
        inBlock_ = false;
      }
      bool indent = inBlock_ && !startsBlock(record);
      out_ += (indent ? "  " : "") + recordSource(record) + "\n";
      labelJustWritten_ = false;
    }
  }

  void blankLineBeforeBlock() {
    // The settings already end in an empty line, so a block right after them gets no second one.
    // The size test keeps the subtraction from wrapping.
    if (out_.size() >= 2 && out_.substr(out_.size() - 2) != "\n\n") out_ += "\n";
  }

  const LessonPlan& plan_;
  std::string out_;
  // The count of records written, and so also the index of the next one.
  long written_ = 0;
  bool inBlock_ = false;
  bool labelJustWritten_ = false;
};

}  // namespace

std::string writeSource(const LessonPlan& plan) { return SourceBuilder(plan).build(); }

}  // namespace ks::lesson
