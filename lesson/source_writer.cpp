// Writes a plan as lesson source: settings first, then the records in file order with each label
// just before the record it names, lines of a frame or option block indented under their header.
// A plan read from a hand-written source keeps its comments and layout: each statement that
// still says what it said is written as it stood, a changed line keeps its number's place, and
// a new line takes the column the source gives its numbers.
#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "lesson/lesson_plan.h"
#include "lesson/source_text.h"
#include "lesson/source_words.h"

namespace ks::lesson {
namespace {

// In the order the writer gives them; the first three are written in every fresh source.
constexpr std::array<std::string_view, 7> SETTING_WORDS = {"width",       "terminator",  "label-field", "padding",
                                                           "label-count", "lesson-size", "index-size"};
constexpr std::size_t ALWAYS_WRITTEN = 3;
constexpr std::size_t LINE_NUMBER_COLUMN = 3;  // line numbers right-aligned in a column

std::string byteSetting(std::string_view word, std::uint8_t byte) {
  return std::string(word) + " " + encodeText(std::string(1, static_cast<char>(byte)));
}

std::string numberedText(int number, const RecordStatement& record) {
  std::string out = std::to_string(number) + (record.terminated ? "|" : "||");
  return out + encodeText(record.text, record.terminated);
}

std::string withText(std::string_view word, const std::string& text) {
  return text.empty() ? std::string(word) : std::string(word) + " " + encodeText(text);
}

// A numbered line with its number right-aligned so that the bar stands in a column.
std::string lineText(const RecordStatement& record, std::size_t barColumn) {
  std::string number = std::to_string(record.number);
  if (number.size() < barColumn) number.insert(0, barColumn - number.size(), ' ');
  return number + (record.terminated ? "|" : "||") + encodeText(record.text, record.terminated);
}

std::string patchSource(const IndexPatch& patch) {
  return "index-patch " + std::to_string(patch.position) + " " + encodeText(patch.bytes);
}

bool startsBlock(const RecordStatement& record) {
  return record.form == RecordForm::FrameHeader || record.form == RecordForm::OptionsHeader;
}

bool isHandWrittenLine(const RecordStatement& record) {
  return record.form == RecordForm::Line && !record.layout.line.empty();
}

// What a hand-written line holds before its bar, when it is the line's own number.
std::optional<std::string> numberPlace(const RecordStatement& record) {
  const std::string& line = record.layout.line;
  const std::size_t bar = line.find('|');
  if (bar == std::string::npos) return std::nullopt;
  const std::string place = line.substr(0, bar);
  const std::size_t digits = place.find_first_not_of(" \t");
  if (digits == std::string::npos || place.substr(digits) != std::to_string(record.number)) return std::nullopt;
  return place;
}

class SourceBuilder {
 public:
  explicit SourceBuilder(const LessonPlan& plan) : plan_(plan), end_(plan.handWritten ? plan.lineEnd : "\n") {
    for (const RecordStatement& record : plan.records) {
      if (!isHandWrittenLine(record)) continue;
      handBarColumn_ = record.layout.line.find('|');
      break;
    }
  }

  std::string build() {
    freshSettings();
    settingLinesUpTo(0);
    for (const auto& label : plan_.labels) {
      if (label.placed) {
        recordsUpTo(label.record - 1);
        placedLabel(label);
      } else {
        statement(label.layout, withText("label-at " + std::to_string(label.record), label.text));
      }
    }
    recordsUpTo(static_cast<long>(plan_.records.size()));
    settingLinesUpTo(std::numeric_limits<std::size_t>::max());  // all that are left
    const auto& patches = plan_.settings.indexPatches;
    for (std::size_t i = 0; i < patches.size(); ++i)
      if (i >= patchesWritten_.size() || !patchesWritten_[i]) emit(patchSource(patches[i]) + end_);
    emit(plan_.trailing);
    return out_;
  }

 private:
  // After a hand-written line without a line end (the source's last), a fresh line ends it.
  void emit(std::string_view text) {
    if (text.empty()) return;
    if (!out_.empty() && out_.back() != '\n') out_ += end_;
    out_ += text;
  }

  // A statement as it stood while it says the same, otherwise fresh, after its comments.
  void statement(const SourceLayout& layout, const std::string& fresh, std::string_view indent = {}) {
    emit(layout.before);
    if (!layout.line.empty() && fresh == layout.fresh) return emit(layout.line);
    emit(std::string(indent) + fresh + end_);
  }

  // A fresh source gives the first three settings and those not at their defaults; a
  // hand-written one those it gave (settingLinesUpTo) and those changed from their defaults.
  void freshSettings() {
    for (std::size_t i = 0; i < SETTING_WORDS.size(); ++i) {
      const std::string_view word = SETTING_WORDS[i];
      const bool given = std::any_of(plan_.settingLines.begin(), plan_.settingLines.end(),
                                     [&](const SettingLine& setting) { return setting.word == word; });
      const std::string fresh = settingSource(word, plan_.settings);
      const bool always = !plan_.handWritten && i < ALWAYS_WRITTEN;
      if (!given && (always || fresh != settingSource(word, LessonSettings{}))) emit(fresh + end_);
    }
    if (!plan_.handWritten) out_ += end_;
  }

  // The settings a hand-written source gave before its record `records`, where they stood.
  void settingLinesUpTo(std::size_t records) {
    const auto& lines = plan_.settingLines;
    for (; settingsWritten_ < lines.size() && lines[settingsWritten_].records <= records; ++settingsWritten_) {
      const SettingLine& setting = lines[settingsWritten_];
      emit(setting.layout.before);
      const std::string fresh = settingSource(setting.word, plan_.settings, setting.patch);
      if (fresh.empty()) continue;
      emit(fresh == setting.layout.fresh ? setting.layout.line : fresh + end_);
      if (setting.word == "index-patch") {
        patchesWritten_.resize(std::max(patchesWritten_.size(), setting.patch + 1));
        patchesWritten_[setting.patch] = true;
      }
    }
  }

  void placedLabel(const LabelStatement& label) {
    const auto named = static_cast<std::size_t>(label.record - 1);
    if (label.layout.line.empty()) {
      // A label new to a hand-written frame goes after the frame's comments, just before it.
      const bool handWrittenHeader = named < plan_.records.size() && !plan_.records[named].layout.line.empty();
      if (handWrittenHeader) {
        emit(plan_.records[named].layout.before);
        beforeWritten_ = static_cast<long>(named);
      } else {
        blankLineBeforeBlock();
      }
    }
    statement(label.layout, labelSource(label));
    labelJustWritten_ = true;
  }

  void recordsUpTo(long last) {
    for (; written_ < last; ++written_) {
      settingLinesUpTo(static_cast<std::size_t>(written_));
      const RecordStatement& record = plan_.records[static_cast<std::size_t>(written_)];
      const bool handWritten = !record.layout.line.empty();
      if (startsBlock(record)) {
        if (!labelJustWritten_ && !handWritten) blankLineBeforeBlock();
        inBlock_ = true;
      } else if (record.form != RecordForm::Line) {
        inBlock_ = false;
      }
      const bool indent = inBlock_ && !startsBlock(record);
      SourceLayout layout = record.layout;
      if (beforeWritten_ == written_) layout.before.clear();
      if (record.form == RecordForm::Line) line(record, layout, indent);
      else statement(layout, statementSource(record), indent ? "  " : "");
      labelJustWritten_ = false;
    }
  }

  void line(const RecordStatement& record, const SourceLayout& layout, bool indent) {
    const std::string fresh = statementSource(record);
    if (!layout.line.empty() && fresh == layout.fresh) return statement(layout, fresh);
    if (layout.line.empty()) {
      if (handBarColumn_) return statement(layout, lineText(record, *handBarColumn_));
      return statement(layout, fresh, indent ? "  " : "");
    }
    emit(layout.before);
    const std::optional<std::string> place = numberPlace(record);
    if (!place) return emit(std::string(indent ? "  " : "") + fresh + end_);
    emit(*place + (record.terminated ? "|" : "||") + encodeText(record.text, record.terminated) + end_);
  }

  void blankLineBeforeBlock() {
    if (out_.size() >= 2 && out_.substr(out_.size() - 2) != "\n\n") out_ += end_;
  }

  const LessonPlan& plan_;
  const std::string end_;
  std::optional<std::size_t> handBarColumn_;  // where the source's line numbers end
  std::string out_;
  long written_ = 0;
  long beforeWritten_ = -1;
  std::size_t settingsWritten_ = 0;
  std::vector<bool> patchesWritten_;  // the record whose comments went before a new label
  bool inBlock_ = false;
  bool labelJustWritten_ = false;
};

}  // namespace

std::string statementSource(const RecordStatement& record) {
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
  return lineText(record, LINE_NUMBER_COLUMN);
}

std::string labelSource(const LabelStatement& label) {
  return label.placed ? withText("label", label.text) : withText("label-at " + std::to_string(label.record), label.text);
}

std::string settingSource(std::string_view word, const LessonSettings& settings, std::size_t patch) {
  if (word == "index-patch") return patch < settings.indexPatches.size() ? patchSource(settings.indexPatches[patch]) : "";
  if (word == "width") return "width " + std::to_string(settings.width);
  if (word == "terminator") return byteSetting(word, settings.terminator);
  if (word == "label-field") return "label-field " + std::to_string(settings.labelFieldLength);
  if (word == "padding") return byteSetting(word, settings.padding);
  if (word == "label-count" && settings.labelCount) return "label-count " + std::to_string(*settings.labelCount);
  if (word == "lesson-size" && settings.lessonSize) return "lesson-size " + std::to_string(*settings.lessonSize);
  if (word == "index-size" && settings.indexSize) return "index-size " + std::to_string(*settings.indexSize);
  return {};
}

std::string writeSource(const LessonPlan& plan) { return SourceBuilder(plan).build(); }

}  // namespace ks::lesson
